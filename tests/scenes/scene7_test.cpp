#include "scenes/scene7.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 midpoint(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Signed distances (up to scale) of p from the edges of the counter-clockwise triangle abc;
// all positive inside.
bool strictlyInside(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float margin) {
  return cross(b - a, p - a) > margin && cross(c - b, p - b) > margin && cross(a - c, p - c) > margin;
}
bool insideOrOn(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float tolerance) {
  return cross(b - a, p - a) >= -tolerance && cross(c - b, p - b) >= -tolerance && cross(a - c, p - c) >= -tolerance;
}

// Pixel centre (x, y) of the 64 x 48 target in clip space.
Vec2 clipAt(int x, int y, int w, int h) { return {(x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1}; }

int litPixels(const std::vector<float>& rgba) {
  int lit = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] > 0.05f ? 1 : 0;
  return lit;
}

class Scene7Test : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    useMemoryTracks();
    crtSeed(1);
    picture.create(windowWidth, windowHeight);
    demo.clock.deltaTime = 1.0f / 60.0f;
    demo.clock.timeSpeed = 1.0f;
  }
  void TearDown() override {
    destroyTrackDevice();
    GlTest::TearDown();
  }
  std::vector<float> renderScene(Scene7& scene) { return picture.draw([&] { scene.render(); }); }
  DrawTarget picture;
};

}  // namespace

TEST_F(Scene7Test, ChaosGameFillsTheSierpinskiTriangle) {
  Scene7 scene;
  scene.pointBuffer->readBack();
  const Vec2* points = scene.pointBuffer->as<Vec2>();
  const float aspect = static_cast<float>(windowWidth) / windowHeight;
  const Vec2 top{0, 0.8f}, left{-0.92f / aspect, -0.8f}, right{0.92f / aspect, -0.8f};
  // The hole in the middle: the triangle of the edges' midpoints, and one level further down.
  const Vec2 ml = midpoint(top, left), mr = midpoint(top, right), mb = midpoint(left, right);
  const Vec2 tl = midpoint(top, ml), tr = midpoint(top, mr), tm = midpoint(ml, mr);
  int nearEachCorner[3] = {0, 0, 0};
  for (int i = 0; i < scene.pointCount; ++i) {
    const Vec2 p = points[i];
    ASSERT_TRUE(insideOrOn(p, top, left, right, 1e-5f)) << i << ": " << p.x << "," << p.y;
    ASSERT_FALSE(strictlyInside(p, ml, mb, mr, 1e-4f)) << i << " lies in the central hole";
    ASSERT_FALSE(strictlyInside(p, tl, tm, tr, 1e-4f)) << i << " lies in the top part's hole";
    const Vec2 corners[3] = {top, left, right};
    for (int k = 0; k < 3; ++k) {
      if (std::hypot(p.x - corners[k].x, p.y - corners[k].y) < 0.05f) nearEachCorner[k]++;
    }
  }
  for (int n : nearEachCorner) EXPECT_GT(n, 10) << "the points spread over the whole triangle";

  // The same generator state gives the same points.
  crtSeed(1);
  const std::vector<Vec2> again = chaosGamePoints(aspect, scene.pointCount);
  for (int i : {0, 1, 1000, 65535}) {
    EXPECT_EQ(again[i].x, points[i].x);
    EXPECT_EQ(again[i].y, points[i].y);
  }
}

TEST_F(Scene7Test, TrackValueSetsHowManyDotsAndRingsAreDrawn) {
  Scene7 scene;
  const struct {
    float track;
    int dots;
    int rings;
  } cases[] = {{0, 0, 0},         {-0.5f, 0, 0},         {-7, 0, 0},          {0.9f, 0, 0},
               {1, 0, 1},         {2, 1, 2},             {2.7f, 1, 2},        {5000, 4999, 5000},
               {65536, 65535, 65536}, {70000, 65536, 65536}};
  for (const auto& c : cases) {
    setTrackValue("s7_currentPoint", c.track);
    scene.update();
    EXPECT_EQ(scene.dotCount(), c.dots) << c.track;
    EXPECT_EQ(scene.ringCount(), c.rings) << c.track;
  }
}

TEST_F(Scene7Test, DotsAndRingsReachTheFirstPointsOnly) {
  Scene7 scene;
  // Three points of our own at pixel centres; big sprites so that a dot (filled) and a
  // ring (hollow) can be told apart.
  const int px[3] = {12, 32, 52};
  Vec2* points = scene.pointBuffer->as<Vec2>();
  for (int i = 0; i < 3; ++i) points[i] = clipAt(px[i], 24, windowWidth, windowHeight);
  scene.pointBuffer->fill();
  scene.size = 9;
  scene.sceneTime = 10;  // long after the points' recorded times: rings at rest size

  auto at = [&](const std::vector<float>& rgba, int x, int y) { return rgba[(y * windowWidth + x) * 4]; };
  setTrackValue("s7_currentPoint", 2);
  scene.update();
  std::vector<float> rgba = renderScene(scene);
  EXPECT_GT(at(rgba, px[0], 24), 0.9f) << "point 0 has its dot";
  EXPECT_LT(at(rgba, px[1], 24), 0.05f) << "point 1 has no dot";
  EXPECT_GT(at(rgba, px[1] + 3, 24 + 3), 0.9f) << "point 1 has its ring";
  EXPECT_GT(at(rgba, px[1] - 4, 24 + 1), 0.9f) << "point 1 has its ring";
  EXPECT_LT(at(rgba, px[2], 24), 0.05f) << "point 2 is not reached";
  EXPECT_LT(at(rgba, px[2] + 3, 24 + 3), 0.05f) << "point 2 has no ring";

  setTrackValue("s7_currentPoint", -0.5f);
  scene.update();
  EXPECT_EQ(litPixels(renderScene(scene)), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A ring starts at its peak, 30 pixels at 1280 x 720 (scaled with the window's pixel
// count, so the ring program needs the window size), and shrinks to the rest size within
// half a beat (0.32 s). Point 0 was never reached, so its time is 0.
TEST_F(Scene7Test, ARingStartsLargeAndShrinks) {
  Scene7 scene;
  const Vec2 centre = clipAt(32, 24, windowWidth, windowHeight);
  scene.pointBuffer->as<Vec2>()[0] = centre;
  scene.pointBuffer->fill();
  setTrackValue("s7_currentPoint", 1);  // a ring around point 0, no dot yet
  scene.update();
  demo.resolution = {1280, 720};  // the ring's size follows the window, not the target

  // The ring's radius in target pixels: the farthest lit pixel from the point.
  auto ringRadius = [&](float time) {
    scene.sceneTime = time;
    const std::vector<float> rgba = renderScene(scene);
    float radius = 0;
    for (int y = 0; y < windowHeight; ++y) {
      for (int x = 0; x < windowWidth; ++x) {
        if (rgba[(y * windowWidth + x) * 4 + 1] > 0.3f) radius = std::max(radius, std::hypot(x + 0.5f - 32, y + 0.5f - 24));
      }
    }
    return radius;
  };
  const float start = ringRadius(0.01f);
  const float halfWay = ringRadius(0.16f);
  const float rest = ringRadius(1.0f);
  EXPECT_NEAR(start, 15.0f, 1.5f) << "half of the 30-pixel peak";
  EXPECT_LT(halfWay, start - 3);
  EXPECT_GT(halfWay, rest + 3);
  EXPECT_LE(rest, 1.5f) << "the rest size is half a pixel";
}

TEST_F(Scene7Test, TimingEntryIsWrittenWhenTheValueChanges) {
  Scene7 scene;
  auto timings = [&] {
    scene.timingBuffer->readBack();
    return std::vector<float>(scene.timingBuffer->as<float>(), scene.timingBuffer->as<float>() + scene.pointCount);
  };
  auto nonZero = [](const std::vector<float>& t) {
    int n = 0;
    for (float v : t) n += v != 0 ? 1 : 0;
    return n;
  };

  // The start value is 0, so a track at 0 records nothing.
  scene.update();
  EXPECT_EQ(nonZero(timings()), 0);

  setTrackValue("s7_currentPoint", 100.8f);
  scene.update();
  const float reached = scene.sceneTime;
  std::vector<float> t = timings();
  EXPECT_FLOAT_EQ(t[100], reached);
  EXPECT_EQ(nonZero(t), 1);

  scene.update();  // unchanged value: the time stays
  EXPECT_FLOAT_EQ(timings()[100], reached);

  setTrackValue("s7_currentPoint", 70000);  // past the end: nothing is written
  scene.update();
  EXPECT_EQ(nonZero(timings()), 1);

  setTrackValue("s7_currentPoint", -0.5f);  // truncates to 0, a change from 70000
  scene.update();
  t = timings();
  EXPECT_FLOAT_EQ(t[0], scene.sceneTime);
  EXPECT_FLOAT_EQ(t[100], reached);
  EXPECT_EQ(nonZero(t), 2);
}

TEST_F(Scene7Test, DotsAppearWithAPointCountFromATrack) {
  {
    // The embedded track has no keys: nothing is revealed.
    setMemoryTrack("s7_currentPoint", {});
    Scene7 scene;
    scene.update();
    EXPECT_EQ(litPixels(renderScene(scene)), 0);
  }
  useMemoryTracks();
  setMemoryTrack("s7_currentPoint", {{0, 65536, 0}});
  Scene7 scene;
  scene.update();
  const std::vector<float> rgba = renderScene(scene);
  EXPECT_GT(litPixels(rgba), 200);
  // Every lit pixel lies within the triangle's rows and columns.
  const float halfWidth = 0.92f / (static_cast<float>(windowWidth) / windowHeight);
  for (int y = 0; y < windowHeight; ++y) {
    for (int x = 0; x < windowWidth; ++x) {
      if (rgba[(y * windowWidth + x) * 4] <= 0.05f) continue;
      const Vec2 c = clipAt(x, y, windowWidth, windowHeight);
      EXPECT_LE(std::fabs(c.x), halfWidth + 0.05f) << x << "," << y;
      EXPECT_LE(std::fabs(c.y), 0.8f + 0.06f) << x << "," << y;
    }
  }
}

// A resize makes the triangle again for the new shape, from the numbers the scene drew when
// it was built: each refit at a size gives the same points, and no other draw changes.
TEST_F(Scene7Test, AResizeSpansTheTriangleOverTheNewShape) {
  Scene7 scene;
  const std::uint32_t generatorBefore = crtState();
  auto points = [&] {
    scene.pointBuffer->readBack();
    const Vec2* p = scene.pointBuffer->as<Vec2>();
    return std::vector<Vec2>(p, p + scene.pointCount);
  };
  auto same = [](const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; });
  };
  auto widest = [](const std::vector<Vec2>& ps) {
    float x = 0;
    for (const Vec2& p : ps) x = std::max(x, std::fabs(p.x));
    return x;
  };
  const struct {
    int width, height;
  } sizes[] = {{96, 32}, {40, 40}, {96, 32}};
  std::vector<Vec2> firstAtWide;
  for (const auto& size : sizes) {
    demo.resolution = {static_cast<float>(size.width), static_cast<float>(size.height)};
    scene.fitToWindow();
    EXPECT_EQ(crtState(), generatorBefore);
    const std::vector<Vec2> now = points();
    const float aspect = demo.resolution.x / demo.resolution.y;
    const Vec2 top{0, 0.8f}, left{-0.92f / aspect, -0.8f}, right{0.92f / aspect, -0.8f};
    for (int i = 0; i < scene.pointCount; i += 97) {
      ASSERT_TRUE(insideOrOn(now[i], top, left, right, 1e-5f)) << size.width << "x" << size.height << " point " << i;
    }
    // Out to the corners of the new shape: the base spans ±0.92 / aspect.
    EXPECT_GT(widest(now), 0.92f / aspect * 0.95f) << size.width << "x" << size.height;
    if (size.width == 96 && firstAtWide.empty()) {
      firstAtWide = now;
    } else if (size.width == 96) {
      EXPECT_TRUE(same(now, firstAtWide)) << "the same points at the same size";
    }
  }
  demo.resolution = {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
}
