/*
 * Checks Scene4, which hangs a pendulum from bindingPoint for each logo point. It keeps a
 * PendulumPoint record per point in the points buffer and a pivot-then-bob Vec2 pair per point in
 * the positions buffer, and update rewrites both. The tests pin pendulumFor's start values, the
 * closed-form swing at time zero and under s4_offset, the velocity bookkeeping, the rod length in
 * free motion, and when rods are drawn.
 */
#include "scenes/scene4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "smart/smart_writer.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

using PendulumPoint = Scene4::PendulumPoint;

template <typename T>
std::vector<T> records(StorageBuffer& buffer, int count) {
  // The barrier makes earlier shader writes visible before readBack copies the buffer to the CPU.
  glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
  buffer.readBack();
  return std::vector<T>(buffer.as<T>(), buffer.as<T>() + count);
}

float distanceTo(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class Scene4Test : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    useMemoryTracks();
    demo.clock.deltaTime = 1.0f / 60.0f;
    demo.clock.timeSpeed = 1.0f;
  }
  void TearDown() override {
    destroyTrackDevice();
    GlTest::TearDown();
  }
  // Bobs then pivots of every pendulum, after the last tick.
  static std::vector<Vec2> bobs(Scene4& scene) {
    // Entries alternate pivot and bob, 2 * pointCount in all. Every pivot must equal bindingPoint
    // exactly, and only the bobs are returned.
    const std::vector<Vec2> all = records<Vec2>(*scene.positions, 2 * scene.pointCount);
    std::vector<Vec2> result;
    for (int i = 0; i < scene.pointCount; ++i) {
      EXPECT_EQ(all[2 * i].x, scene.bindingPoint.x);
      EXPECT_EQ(all[2 * i].y, scene.bindingPoint.y);
      result.push_back(all[2 * i + 1]);
    }
    return result;
  }
};

}  // namespace

TEST(Scene4Pendulums, StartAnglesAndLengths) {
  const Vec2 pivot{0.0f, 0.99f};
  const Vec2 size{2, 2};
  // Straight below the pivot it hangs still; level with it on the right it starts at π/2.
  const PendulumPoint below = Scene4::pendulumFor({0.0f, -0.2f}, size, pivot);
  EXPECT_EQ(below.origAngle, 0.0f);
  EXPECT_FLOAT_EQ(below.origPendLength, 1.39f);
  EXPECT_FLOAT_EQ(below.w, std::sqrt(9.81f / 1.39f));
  // (0.25, 0.495) times 2 is (0.5, 0.99): level with the pivot and to its right.
  const PendulumPoint level = Scene4::pendulumFor({0.25f, 0.495f}, size, pivot);
  EXPECT_FLOAT_EQ(level.origAngle, 1.5707964f);
  const PendulumPoint left = Scene4::pendulumFor({-0.25f, 0.0f}, size, pivot);
  EXPECT_LT(left.origAngle, 0.0f) << "negative to the left";
  EXPECT_EQ(left.vel.x, 0.0f);
  EXPECT_EQ(left.pendLength, left.origPendLength);
}

TEST_F(Scene4Test, FirstPointOfALogoSizedDrawing) {
  Scene4 scene(logoFromBytes(writeSmartDrawing(846, 824, {{{{417, 406}, {420, 500}}, {{10, 10}}}})));
  ASSERT_EQ(scene.pointCount, 3);
  const std::vector<PendulumPoint> points = records<PendulumPoint>(*scene.points, 3);
  const PendulumPoint& first = points[0];
  EXPECT_FLOAT_EQ(first.origPos.x, -0.014184415f);
  EXPECT_FLOAT_EQ(first.origPos.y, 0.014184374f);
  EXPECT_FLOAT_EQ(first.origAngle, -0.014534831f);
  EXPECT_FLOAT_EQ(first.origPendLength, 0.97591877f);
  EXPECT_FLOAT_EQ(first.pendLength, 0.97591877f);
  // Again sqrt(9.81 / 0.97591877) ≈ 3.1705. A new pendulum has zero velocity and its original
  // length.
  EXPECT_FLOAT_EQ(first.w, 3.1704993f);
  EXPECT_EQ(first.vel.x, 0.0f);
  EXPECT_EQ(first.vel.y, 0.0f);
}

TEST_F(Scene4Test, AtTimeZeroEveryBobIsAtItsLogoPlace) {
  Scene4 scene;
  ASSERT_EQ(scene.pointCount, scene.logo.parts[0].count);
  demo.clock.timeSpeed = 0;  // the first tick stays at scene time 0
  scene.update();
  EXPECT_EQ(scene.sceneTime, 0.0f);
  const std::vector<Vec2> at = bobs(scene);
  for (int i = 0; i < scene.pointCount; ++i) {
    ASSERT_NEAR(at[i].x, scene.logo.points[i].x * 2, 2e-5f) << i;
    ASSERT_NEAR(at[i].y, scene.logo.points[i].y * 2, 2e-5f) << i;
  }
}

TEST_F(Scene4Test, VelocityIsTheStepOverTimeAndAZeroStepKeepsIt) {
  Scene4 scene(logoFromBytes(writeSmartDrawing(100, 100, {{{{10, 90}, {50, 60}, {95, 40}}}})));
  const std::vector<Vec2> start = bobs(scene);
  scene.update();
  const std::vector<Vec2> moved = bobs(scene);
  const std::vector<PendulumPoint> points = records<PendulumPoint>(*scene.points, scene.pointCount);
  for (int i = 0; i < scene.pointCount; ++i) {
    // After one tick of 1/60, velocity is the bob's step times 60, and pendLength is the bob's new
    // distance from the pivot.
    EXPECT_NEAR(points[i].vel.x, (moved[i].x - start[i].x) * 60.0f, 1e-3f) << i;
    EXPECT_NEAR(points[i].vel.y, (moved[i].y - start[i].y) * 60.0f, 1e-3f) << i;
    EXPECT_NEAR(points[i].pendLength, distanceTo(moved[i], scene.bindingPoint), 1e-6f) << i;
  }

  // A tick of zero time must keep both the stored velocity and the bob positions unchanged.
  demo.clock.timeSpeed = 0;
  scene.update();
  const std::vector<PendulumPoint> kept = records<PendulumPoint>(*scene.points, scene.pointCount);
  const std::vector<Vec2> still = bobs(scene);
  for (int i = 0; i < scene.pointCount; ++i) {
    EXPECT_EQ(kept[i].vel.x, points[i].vel.x) << i;
    EXPECT_EQ(kept[i].vel.y, points[i].vel.y) << i;
    EXPECT_EQ(still[i].x, moved[i].x) << i;
    EXPECT_EQ(still[i].y, moved[i].y) << i;
  }
}

TEST_F(Scene4Test, OffsetDelaysThePhaseByBeats) {
  const auto drawing = writeSmartDrawing(100, 100, {{{{10, 90}, {50, 60}, {95, 40}, {30, 30}}}});
  Scene4 shifted(logoFromBytes(drawing));
  Scene4 plain(logoFromBytes(drawing));
  // update adds deltaTime first, so shifted reaches 1.5 s plus 4 beats of 60/93 s, and plain
  // reaches 1.5 s. An offset of 4 must take exactly those beats off the pendulum's clock.
  setTrackValue("s4_offset", 4);
  shifted.sceneTime = 1.5f + 4 * 60.0f / 93.0f - demo.clock.deltaTime;
  shifted.update();
  setTrackValue("s4_offset", 0);
  plain.sceneTime = 1.5f - demo.clock.deltaTime;
  plain.update();
  const std::vector<Vec2> a = bobs(shifted);
  const std::vector<Vec2> b = bobs(plain);
  for (int i = 0; i < plain.pointCount; ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, 1e-4f) << i;
    EXPECT_NEAR(a[i].y, b[i].y, 1e-4f) << i;
  }
}

TEST_F(Scene4Test, HeldOnTheRodTheFreeVariantKeepsItsRodLength) {
  Scene4 scene(logoFromBytes(writeSmartDrawing(100, 100, {{{{10, 90}, {50, 60}, {95, 40}}}})));
  setTrackValue("s4_constraint", 1);
  scene.update();  // closed form first: bobs on their logo places
  setTrackValue("s4_variant", 1);
  // Each free tick must move the bob yet keep its distance from the pivot at the pendLength stored
  // before that tick.
  for (int tick = 0; tick < 5; ++tick) {
    const std::vector<PendulumPoint> before = records<PendulumPoint>(*scene.points, scene.pointCount);
    const std::vector<Vec2> from = bobs(scene);
    scene.update();
    const std::vector<Vec2> to = bobs(scene);
    for (int i = 0; i < scene.pointCount; ++i) {
      EXPECT_NEAR(distanceTo(to[i], scene.bindingPoint), before[i].pendLength, 1e-5f) << i;
      EXPECT_GT(distanceTo(to[i], from[i]), 0.0f) << "it falls";
    }
  }
}

TEST_F(Scene4Test, RodsAreDrawnOnlyWithTheConstraint) {
  // One bob low on the left, far from the pivot at the top centre.
  Scene4 scene(logoFromBytes(writeSmartDrawing(100, 100, {{{{10, 90}}}})));
  DrawTarget picture(windowWidth, windowHeight);
  // Red in the middle stretch of the rod, away from the pivot and the bob.
  auto rodRed = [&](float constraint) {
    setTrackValue("s4_constraint", constraint);
    demo.clock.timeSpeed = 0;
    scene.update();
    // Grey beneath: render clears it to black itself.
    const std::vector<float> rgba = picture.draw([&] { scene.render(); }, {0.3f, 0.3f, 0.3f, 1.0f});
    float red = 0;
    for (int y = 14; y < 38; ++y) {
      for (int x = 0; x < windowWidth; ++x) {
        red = std::max(red, rgba[(y * windowWidth + x) * 4]);
        EXPECT_EQ(rgba[(y * windowWidth + x) * 4 + 1], 0.0f) << "cleared to black";
      }
    }
    return red;
  };
  EXPECT_NEAR(rodRed(1.0f), 0.0625f, 0.01f) << "a faint rod: 0.25 red at alpha 0.25";
  // Any constraint but 1, here 0.5 and 0, draws no rod.
  EXPECT_EQ(rodRed(0.5f), 0.0f);
  EXPECT_EQ(rodRed(0.0f), 0.0f);
}
