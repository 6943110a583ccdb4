/*
 * Scene8 places six squares at random angles on a unit circle around the vertical axis, each with
 * a random height and size. Each update turns every square by the same increment, refills the
 * position buffer and binds positions and sizes at storage slots 0 and 1. render draws one point
 * sprite per square from those bindings, so update must run first. Sizes are uploaded once;
 * positions are uploaded every update.
 */
#include "scenes/scene8.h"

#include <algorithm>
#include <cmath>

#include "core/crt_random.h"
#include "core/demo_state.h"

namespace {
float randomUnit() { return static_cast<float>(crtRand() % 1000) / 1000.0f; }
constexpr float pi = 3.1415927f;
}  // namespace

float quadAngleIncrement(float step, float bassDelta, float beatsPerMinute) {
  // At 120 bpm a bar lasts 4 * 60 / 120 = 2 s, so a 0.5 s step turns 0.25 rad, and a bass gain of
  // 4 adds 0.01.
  return step / (4 * 60 / beatsPerMinute) + bassDelta / 400;
}

Scene8::Scene8() {
  quadColor = {};
  sceneTime = 0;
  quadCount = 6;
  angles.assign(static_cast<size_t>(quadCount), 0.0f);
  quadPositions.assign(static_cast<size_t>(quadCount), Vec3{});
  sizes.assign(static_cast<size_t>(quadCount), 0.0f);
  // Three draws per square, in this order: angle, height, size.
  for (int i = 0; i < quadCount; ++i) {
    // randomUnit gives 0 to 0.999 in steps of 0.001, so heights lie in [-0.1, 0.0998] and sizes in
    // [40, 59.98].
    angles[i] = randomUnit() * 2 * pi;
    const float height = randomUnit() * 0.2f - 0.1f;
    quadPositions[i] = {std::cos(angles[i]), height, std::sin(angles[i])};
    sizes[i] = randomUnit() * 20 + 40;
  }

  // Holds 12 bytes (one Vec3) per square, matching the 12-byte stride that render gives
  // glVertexPointer.
  positionBuffer = std::make_unique<StorageBuffer>(quadCount * 12, GL_DYNAMIC_DRAW);
  sizeBuffer = std::make_unique<StorageBuffer>(quadCount * 4, GL_STATIC_DRAW);
  std::copy(sizes.begin(), sizes.end(), sizeBuffer->as<float>());
  sizeBuffer->fill();

  // The first update's bass step is therefore all the bass gathered before this scene ran.
  lastBass = 0;

  program = buildProgram("movingquads.frag", "movingquads.vert");
  program->bind();
  program->registerUniform(&sceneTime, "iGlobalTime");
  program->registerUniform(&demo.resolution, "iResolution");
  program->registerUniform(&quadColor, "quadColor");
  program->unbind();

  quadColor = {1.0f, 0.5f, 0.5f, 1.0f};
}

void Scene8::update() {
  const float step = demo.clock.timeSpeed * demo.clock.deltaTime;
  sceneTime += step;
  // bassIntegrated only grows, so after a pause the squares catch up on all of it.
  const float bassDelta = demo.audio.bassIntegrated - lastBass;
  lastBass = demo.audio.bassIntegrated;
  const float increment = quadAngleIncrement(step, bassDelta, bpm);
  for (int i = 0; i < quadCount; ++i) {
    angles[i] += increment;
    quadPositions[i] = {std::cos(angles[i]), quadPositions[i].y, std::sin(angles[i])};
  }
  std::copy(quadPositions.begin(), quadPositions.end(), positionBuffer->as<Vec3>());
  positionBuffer->fill();
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, positionBuffer->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, sizeBuffer->id);
}

void Scene8::keepState(StateArchive& archive) {
  archive.value(sceneTime);
  archive.values(angles);
  archive.values(quadPositions);
  archive.value(lastBass);
  archive.cpuBuffer(*positionBuffer);
}

// Relies on the storage bindings made by update().
void Scene8::render() {
  glEnable(GL_POINT_SPRITE);
  glBindBuffer(GL_ARRAY_BUFFER, positionBuffer->id);
  glVertexPointer(3, GL_FLOAT, 12, nullptr);
  glEnableClientState(GL_VERTEX_ARRAY);
  program->bind();
  glDrawArrays(GL_POINTS, 0, quadCount);
  program->unbind();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_POINT_SPRITE);
}
