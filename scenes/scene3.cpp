/*
 * Advances a scene clock by the demo's scaled frame time and samples track "s3_bend" each update.
 * render draws one full-screen quad through the ring program, whose uniforms are registered by
 * pointer to these fields.
 */
#include "scenes/scene3.h"

#include <cmath>

#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "gfx/mesh.h"
#include "gfx/plain_path.h"

Scene3::Scene3() {
  sceneTime = 0;
  bendTrack_ = registerTrack("s3_bend");
  program = buildProgram("circlesmart.frag", "straight.vert");
  program->bind();
  program->registerUniform(&sceneTime, "iGlobalTime");
  program->registerUniform(&demo.resolution, "iResolution");
  program->registerUniform(&bpm, "bpm");
  program->registerUniform(&bend, "bend");
  program->unbind();
}

void Scene3::update() {
  sceneTime += demo.clock.timeSpeed * demo.clock.deltaTime;
  // Truncated toward zero: 0.9 gives 0, 1.0 gives 1, -0.5 gives 0.
  bend = static_cast<std::int32_t>(std::trunc(trackValueNow(bendTrack_)));
}

// The frame composition has cleared the target already.
void Scene3::render() {
  program->bind();
  drawFullScreenQuad();
  program->unbind();
  finishOnPlainPath();
}
