/*
 * Turns each logo point into a pendulum record and a pivot-and-bob position pair, kept in two
 * storage buffers that pendulum.glsl advances once per update. render reads the positions as a
 * vertex array and draws faint rods as lines, only while constraint exceeds 0.5, then full-colour
 * bobs as points. A logo reload runs takePendulums again, replacing both buffers and pointCount.
 */
#include "scenes/scene4.h"

#include <cmath>

#include "core/demo_state.h"
#include "engine/track_registry.h"

// Rod length is the distance from the pivot to the scaled point, and w is sqrt(9.81 / length).
// Example: point (0.1, 0), size (2, 2), pivot (0, 0.99) give origPos (0.2, 0), dx 0.2, dy -0.99,
// length about 1.01, atan2 about -1.37, origAngle about pi/2 - 1.37 = 0.20, and w about 3.12; the
// mirrored point gives -0.20.
Scene4::PendulumPoint Scene4::pendulumFor(Vec2 point, Vec2 size, Vec2 pivot) {
  PendulumPoint p{};
  p.origPos = {point.x * size.x, point.y * size.y};
  const float dx = p.origPos.x - pivot.x;
  const float dy = p.origPos.y - pivot.y;
  const auto angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
  p.origAngle = 1.5707964f - std::fabs(angle);
  p.origPendLength = std::sqrt(dx * dx + dy * dy);
  p.pendLength = p.origPendLength;
  p.w = std::sqrt(9.81f / p.origPendLength);
  p.vel = {0, 0};
  return p;
}

Scene4::Scene4(const LogoLoader& loadLogo) {
  sceneTime = 0;
  bindingPoint = {0.0f, 0.99f};
  drawColor = {0, 0, 0, 0};
  lineWidth = 0.1f;
  variantTrack_ = registerTrack("s4_variant");
  constraintTrack_ = registerTrack("s4_constraint");
  offsetTrack_ = registerTrack("s4_offset");

  loadLogo(logo);
  logo.size = {2.0f, 2.0f};
  logo.randomSize = 0.002f;
  logo.color = {1.0f, 0.0f, 0.0f, 1.0f};
  logo.lineWidth = 0.1f;

  pendulumProgram = buildComputeProgram("pendulum.glsl");
  pendulumProgram->bind();
  pendulumProgram->registerUniform(&sceneTime, "iGlobalTime");
  pendulumProgram->registerUniform(&stepTime, "iDeltaTime");
  pendulumProgram->registerUniform(&offset, "offset");
  pendulumProgram->registerUniform(&bpm, "bpm");
  pendulumProgram->registerUniform(&constraint, "constraint");
  pendulumProgram->registerUniform(&variant, "variant");
  pendulumProgram->registerUniform(&logo.size.x, "smartSize");
  pendulumProgram->registerUniform(&demo.resolution, "iResolution");
  pendulumProgram->registerUniform(&bindingPoint, "bindingPoint");
  pendulumProgram->registerUniform(&pointCount, "pointCount");
  pendulumProgram->unbind();

  takePendulums();
  logo.onReload = [this] { takePendulums(); };

  drawProgram = buildProgram("pendulum.frag", "pendulum.vert");
  drawProgram->bind();
  drawProgram->registerUniform(&demo.resolution, "iResolution");
  drawProgram->registerUniform(&drawColor, "drawColor");
  drawProgram->unbind();
}

void Scene4::takePendulums() {
  const std::vector<Vec2> v = logo.originalsAndOffsets();
  pointCount = static_cast<std::int32_t>(v.size() / 2);
  // 32 bytes a record, the size the header asserts for PendulumPoint.
  points = std::make_unique<StorageBuffer>(pointCount * 32, GL_DYNAMIC_COPY);
  for (std::int32_t i = 0; i < pointCount; ++i) {
    points->as<PendulumPoint>()[i] = pendulumFor(v[i], logo.size, bindingPoint);
  }
  points->fill();

  // The bobs start at the unscaled drawing points; the first closed-form step moves them.
  positions = std::make_unique<StorageBuffer>(pointCount * 2 * 8, GL_DYNAMIC_COPY);
  for (std::int32_t i = 0; i < pointCount; ++i) {
    // Pivot in the even slot, bob in the odd one, so GL_LINES over the array draws one rod per
    // pendulum.
    positions->as<Vec2>()[2 * i] = bindingPoint;
    positions->as<Vec2>()[2 * i + 1] = v[i];
  }
  positions->fill();
}

void Scene4::update() {
  stepTime = demo.clock.timeSpeed * demo.clock.deltaTime;
  sceneTime += stepTime;
  constraint = trackValueNow(constraintTrack_);
  variant = trackValueNow(variantTrack_);
  offset = trackValueNow(offsetTrack_);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, points->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, positions->id);
  pendulumProgram->bind();
  // Rounded up to whole groups of 64: 100 pendulums take 2 groups. With no points nothing is
  // dispatched.
  if (pointCount > 0) glDispatchCompute(static_cast<GLuint>((pointCount + 63) / 64), 1, 1);
  // The positions are drawn next as vertex data.
  glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT);
  pendulumProgram->unbind();
}

void Scene4::keepState(StateArchive& archive) {
  archive.value(sceneTime);
  archive.value(stepTime);
  archive.value(variant);
  archive.value(constraint);
  archive.value(offset);
  archive.value(drawColor);
  archive.gpuBuffer(*points);
  archive.gpuBuffer(*positions);
}

void Scene4::render() {
  // Saved here and restored at the end, so the rod width does not carry over to later drawing.
  GLfloat previousWidth = 1.0f;
  glGetFloatv(GL_LINE_WIDTH, &previousWidth);
  glLineWidth(lineWidth);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The vertex shader reads the pendulum records for the bobs' size.
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, points->id);
  glBindBuffer(GL_ARRAY_BUFFER, positions->id);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glEnableVertexAttribArray(0);

  const GLsizei vertices = 2 * pointCount;
  // Every component, alpha included, is quartered: red (1, 0, 0, 1) gives (0.25, 0, 0, 0.25) for
  // the rods.
  drawColor = {logo.color.x * 0.25f, logo.color.y * 0.25f, logo.color.z * 0.25f, logo.color.w * 0.25f};
  drawProgram->bind();
  if (constraint > 0.5f && vertices > 0) glDrawArrays(GL_LINES, 0, vertices);
  drawProgram->unbind();

  // The bobs are drawn after the rods in the logo's full colour, over the same 2 * pointCount
  // vertices, so the pivots are drawn as points as well.
  drawColor = logo.color;
  drawProgram->bind();
  if (vertices > 0) glDrawArrays(GL_POINTS, 0, vertices);
  drawProgram->unbind();

  glDisableVertexAttribArray(0);
  glLineWidth(previousWidth);
}
