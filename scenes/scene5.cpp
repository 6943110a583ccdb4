/*
 * Copies each logo point into a vertex buffer of Vec2s and records the largest absolute x and y as
 * maxCoo. render draws that buffer as points through wobble.vert, which receives the clock, bpm,
 * logo size and maxCoo as uniforms. A logo reload reruns takeDots, replacing the buffer, the count
 * and maxCoo.
 */
#include "scenes/scene5.h"

#include <cmath>

#include "core/demo_state.h"

Scene5::Scene5(const LogoLoader& loadLogo) {
  sceneTime = 0;
  maxCoo = {0, 0};
  loadLogo(logo);
  logo.size = {2.5f, 2.5f};
  logo.randomSize = 0.002f;
  logo.color = {1.0f, 1.0f, 1.0f, 1.0f};
  logo.lineWidth = 0.1f;

  takeDots();
  logo.onReload = [this] { takeDots(); };

  program = buildProgram("smart.frag", "wobble.vert");
  program->bind();
  program->registerUniform(&sceneTime, "iGlobalTime");
  program->registerUniform(&demo.resolution, "iResolution");
  program->registerUniform(&logo.size.x, "size");
  program->registerUniform(&bpm, "bpm");
  program->registerUniform(&maxCoo, "maxCoo");
  program->registerUniform(&logo.color, "objectColor");
  program->unbind();
}

void Scene5::takeDots() {
  const std::vector<Vec2> v = logo.originalsAndOffsets();
  pointCount = static_cast<std::int32_t>(v.size() / 2);
  // 8 bytes, one Vec2, per dot.
  positions = std::make_unique<StorageBuffer>(pointCount * 8, GL_DYNAMIC_COPY);
  // Reset first so that a reload does not keep extremes from the old points.
  maxCoo = {0, 0};
  for (std::int32_t i = 0; i < pointCount; ++i) {
    positions->as<Vec2>()[i] = v[i];
    // Example: dots (-0.3, 0.1) and (0.2, -0.4) give maxCoo (0.3, 0.4).
    if (std::fabs(v[i].x) > maxCoo.x) maxCoo.x = std::fabs(v[i].x);
    if (std::fabs(v[i].y) > maxCoo.y) maxCoo.y = std::fabs(v[i].y);
  }
  positions->fill();
}

void Scene5::update() { sceneTime += demo.clock.timeSpeed * demo.clock.deltaTime; }

void Scene5::render() {
  glBindBuffer(GL_ARRAY_BUFFER, positions->id);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glEnableVertexAttribArray(0);
  program->bind();
  if (pointCount > 0) glDrawArrays(GL_POINTS, 0, pointCount);
  program->unbind();
  glDisableVertexAttribArray(0);
}
