#include "scenes/scene7.h"

#include <algorithm>
#include <cmath>

#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/track_registry.h"

namespace {

float randomUnit() { return static_cast<float>(crtRand() % 1000) / 1000.0f; }

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

bool insideTriangle(Vec2 p, const Vec2 k[3]) {
  const float d0 = cross(p - k[2], k[1] - k[2]);
  const float d1 = cross(p - k[1], k[0] - k[1]);
  const float d2 = cross(p - k[0], k[2] - k[0]);
  return (d0 < 0 && d1 < 0 && d2 < 0) || (d0 >= 0 && d1 >= 0 && d2 >= 0);
}

}  // namespace

std::vector<Vec2> chaosGamePoints(float aspect, int count) {
  const Vec2 corners[3] = {{0.0f, 0.8f}, {-0.92f / aspect, -0.8f}, {0.92f / aspect, -0.8f}};
  const Vec2 edge1 = corners[1] - corners[0];
  const Vec2 edge2 = corners[2] - corners[0];

  // The start point is drawn until it falls inside; it is not offset by the first corner.
  Vec2 p;
  do {
    const float r1 = randomUnit();
    const float r2 = randomUnit();
    p = {r2 * edge1.x + r1 * edge2.x, r2 * edge1.y + r1 * edge2.y};
  } while (!insideTriangle(p, corners));

  auto moveHalfway = [&] {
    const Vec2 corner = corners[crtRand() % 3];
    p = {(p.x + corner.x) * 0.5f, (p.y + corner.y) * 0.5f};
  };
  for (int i = 0; i < 10; ++i) moveHalfway();  // warm-up, not kept

  std::vector<Vec2> points;
  points.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    moveHalfway();
    points.push_back(p);
  }
  return points;
}

Scene7::Scene7() {
  sceneTime = 0;
  pointColor = {};
  ringColor = {};
  pointCount = 65536;
  currentPointTrack_ = registerTrack("s7_currentPoint");

  randomStateAtStart_ = crtState();
  placePoints();

  // Starts as zeros on both sides.
  timingBuffer = std::make_unique<StorageBuffer>(pointCount * 4, GL_DYNAMIC_DRAW);

  ShaderStage fragment;
  fragment.setSource(GL_FRAGMENT_SHADER, defaultFragmentSource);
  const ShaderStage vertex(GL_VERTEX_SHADER, "points.vert");
  pointsProgram = buildProgram(fragment, vertex);
  pointsProgram->bind();
  pointsProgram->registerUniform(&sceneTime, "iGlobalTime");
  pointsProgram->registerUniform(&bpm, "bpm");
  pointsProgram->registerUniform(&demo.audio.bassIntegrated, "bassIntegrated");
  pointsProgram->registerUniform(&size, "size");
  pointsProgram->registerUniform(&highlight, "highlight");
  pointsProgram->registerUniform(&pointColor, "pointColor");
  pointsProgram->registerUniform(&demo.resolution, "iResolution");
  pointsProgram->unbind();

  fragment.load(GL_FRAGMENT_SHADER, "highlight.frag");
  highlightProgram = buildProgram(fragment, vertex);
  highlightProgram->bind();
  highlightProgram->registerUniform(&sceneTime, "iGlobalTime");
  highlightProgram->registerUniform(&bpm, "bpm");
  highlightProgram->registerUniform(&demo.audio.bassIntegrated, "bassIntegrated");
  highlightProgram->registerUniform(&size, "size");
  highlightProgram->registerUniform(&highlight, "highlight");
  highlightProgram->registerUniform(&pointColor, "pointColor");
  highlightProgram->registerUniform(&ringColor, "ringColor");
  // The ring's peak size scales with the window's pixel count; without the window size
  // the peak would be 0 and no ring would ever be seen.
  highlightProgram->registerUniform(&demo.resolution, "iResolution");
  highlightProgram->unbind();

  highlight = 0;
  size = 0.5f;
  pointColor = {1, 1, 1, 1};
  ringColor = {0.3f, 1.0f, 0.7f, 1.0f};
}

void Scene7::placePoints() {
  const float aspect = demo.resolution.x / demo.resolution.y;
  const std::vector<Vec2> points = chaosGamePoints(aspect, pointCount);
  pointBuffer = std::make_unique<StorageBuffer>(pointCount * 8, GL_STATIC_DRAW);
  std::copy(points.begin(), points.end(), pointBuffer->as<Vec2>());
  pointBuffer->fill();
}

void Scene7::fitToWindow() {
  // The triangle made afresh for the new shape, from the numbers the scene drew at
  // start-up, so that each refit at a size gives the same points and no other draw
  // changes. A demo started at this size would draw them from other numbers (Scene2 draws
  // more or fewer before this scene), so the points lie elsewhere within the same shape.
  // How far the reveal has gone, and when each point was reached, stay as they were.
  GLint bound = 0;
  glGetIntegeri_v(GL_SHADER_STORAGE_BUFFER_BINDING, 0, &bound);
  const bool pointsBound = static_cast<GLuint>(bound) == pointBuffer->id;
  {
    const CrtRandomReplay replay(randomStateAtStart_);
    placePoints();
  }
  // render() reads the points through the binding update() made; it follows them.
  if (pointsBound) glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, pointBuffer->id);
}

void Scene7::update() {
  sceneTime += demo.clock.timeSpeed * demo.clock.deltaTime;
  previousPoint = currentPoint;
  currentPoint = static_cast<std::int32_t>(std::trunc(trackValueNow(currentPointTrack_)));
  if (currentPoint != previousPoint) {
    if (currentPoint >= 0 && currentPoint < pointCount) {
      timingBuffer->as<float>()[currentPoint] = sceneTime;
    }
    timingBuffer->fill();
  }
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, pointBuffer->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, timingBuffer->id);
}

// Draw counts are kept within the point buffer: a track value past its end reveals all.
std::int32_t Scene7::dotCount() const { return std::clamp(currentPoint - 1, 0, pointCount); }
std::int32_t Scene7::ringCount() const { return std::clamp(currentPoint, 0, pointCount); }

// Relies on the storage bindings made by update().
void Scene7::render() {
  glEnable(GL_POINT_SMOOTH);
  glBindBuffer(GL_ARRAY_BUFFER, pointBuffer->id);
  glVertexPointer(2, GL_FLOAT, 8, nullptr);
  glEnableClientState(GL_VERTEX_ARRAY);

  highlight = 0;
  pointsProgram->bind();
  if (dotCount() > 0) glDrawArrays(GL_POINTS, 0, dotCount());
  pointsProgram->unbind();

  glEnable(GL_POINT_SPRITE);  // gives the ring shader its sprite coordinates
  highlight = 1;
  highlightProgram->bind();
  if (ringCount() > 0) glDrawArrays(GL_POINTS, 0, ringCount());
  highlightProgram->unbind();

  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_POINT_SPRITE);
  glDisable(GL_POINT_SMOOTH);
}
