/*
 * Loads an animated drawing from a fixed file, then selects one of its parts each update from
 * track "s6_animPart", read as a fraction of the part count. render draws the current state
 * through the smart shaders.
 */
#include "scenes/scene6.h"

#include <cmath>

#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "gfx/plain_path.h"

Scene6::Scene6() {
  sceneTime = 0;
  animPartTrack_ = registerTrack("s6_animPart");
  animation.load("Data\\intro_animation.smart");
  animation.size = {2.0f, 2.0f};
  animation.randomSize = 0.005f;
  animation.color = {1.0f, 1.0f, 0.0f, 1.0f};
  animation.lineWidth = 0.1f;

  program = buildProgram("smart.frag", "smart.vert");
  program->bind();
  program->registerUniform(&animation.size, "size");
  program->registerUniform(&animation.color, "objectColor");
  program->registerUniform(&demo.resolution, "iResolution");
  program->unbind();
}

// k = partCount * fraction is clamped to 0..partCount - 1 and truncated. With 4 parts, 0.6 gives
// 2.4 and so part 2, 0.8 gives 3.2 and so part 3, and 1.5 also gives 3. With no parts the result
// is always 0.
int Scene6::partForTrackValue(float fraction, int partCount) {
  const float k = static_cast<float>(partCount) * fraction;
  if (!(k > 0.0f)) return 0;  // negative, zero or not a number
  if (k >= static_cast<float>(partCount - 1)) return partCount > 0 ? partCount - 1 : 0;
  return static_cast<int>(k);  // truncation toward zero
}

void Scene6::update() {
  sceneTime += demo.clock.timeSpeed * demo.clock.deltaTime;
  const int partCount = static_cast<int>(animation.parts.size());
  animation.currentPart = partForTrackValue(trackValueNow(animPartTrack_), partCount);
  animation.update();
}

void Scene6::render() {
  program->bind();
  animation.render();
  program->unbind();
  finishOnPlainPath();
}
