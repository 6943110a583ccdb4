#include "scenes/scene1.h"

#include "core/demo_state.h"
#include "gfx/mesh.h"
#include "gfx/plain_path.h"

Scene1::Scene1() {
  sceneTime = 0;
  skipSureMisses = plainPath() ? 0 : 1;
  program = buildProgram("rotsquares.frag", "straight.vert");
  program->bind();
  program->registerUniform(1, 1, &sceneTime, "iGlobalTime");
  program->registerUniform(1, 1, &bpm, "bpm");
  program->registerUniform(3, 2, &resolution, "iResolution");
  program->registerUniform(2, 1, &skipSureMisses, "skipSureMisses");
  program->unbind();
}

void Scene1::update() { sceneTime += timeSpeed * deltaTime; }

void Scene1::render() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  program->bind();
  drawFullScreenQuad();
  program->unbind();
  finishOnPlainPath();
}
