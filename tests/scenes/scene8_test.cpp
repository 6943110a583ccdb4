/*
 * Checks Scene8's ring of squares. Three crtRand draws per square give its angle, height and size.
 * update turns every angle by the scene time per bar plus the new bass over 400, then writes cos
 * and sin of each angle to the position buffer. render draws hollow outlines that dim on the far
 * side.
 */
#include "scenes/scene8.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/crt_random.h"
#include "core/demo_state.h"
#include "support/draw_target.h"
#include "support/gl_test.h"

namespace {

constexpr float twoPi = 2 * 3.1415927f;

class Scene8Test : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // The scene must be built after this seed, so the first test can replay its draws by seeding
    // again.
    crtSeed(1);
  }
  // The squares' positions as the GPU holds them.
  static std::vector<Vec3> gpuPositions(Scene8& scene) {
    scene.positionBuffer->readBack();
    const Vec3* p = scene.positionBuffer->as<Vec3>();
    return {p, p + scene.quadCount};
  }
};

}  // namespace

TEST_F(Scene8Test, SquaresComeFromTheRandomGeneratorInOrder) {
  Scene8 scene;
  crtSeed(1);
  // Draws go angle, height, size per square, each crtRand() % 1000 over 1000. That puts angles in
  // [0, 2π), heights in [-0.1, 0.1) and sizes in [40, 60).
  auto next = [] { return static_cast<float>(crtRand() % 1000) / 1000.0f; };
  scene.sizeBuffer->readBack();
  const float* gpuSizes = scene.sizeBuffer->as<float>();
  ASSERT_EQ(scene.quadCount, 6);
  for (int i = 0; i < scene.quadCount; ++i) {
    const float angle = next() * twoPi;
    const float height = next() * 0.2f - 0.1f;
    const float size = next() * 20 + 40;
    EXPECT_FLOAT_EQ(scene.angles[i], angle) << i;
    EXPECT_FLOAT_EQ(scene.quadPositions[i].x, std::cos(angle));
    EXPECT_FLOAT_EQ(scene.quadPositions[i].y, height);
    EXPECT_FLOAT_EQ(scene.quadPositions[i].z, std::sin(angle));
    EXPECT_FLOAT_EQ(scene.sizes[i], size);
    EXPECT_FLOAT_EQ(gpuSizes[i], size);
  }
}

TEST_F(Scene8Test, AnglesTurnWithTheTempoAndTheBass) {
  Scene8 scene;
  const std::vector<float> heights = {scene.quadPositions[0].y, scene.quadPositions[5].y};
  const float bar = 4 * 60 / 93.0f;
  // Each step: timeSpeed, deltaTime, bassIntegrated at the update, and the expected turn.
  const struct {
    const char* what;
    float speed;
    float delta;
    float bass;
    float turn;
  } steps[] = {
      {"the first update adds all the bass gathered so far", 1, 1 / 60.0f, 12, (1 / 60.0f) / bar + 12 / 400.0f},
      {"a plain tick without bass", 1, 1 / 60.0f, 12, (1 / 60.0f) / bar},
      {"timeSpeed 0 still turns with the bass", 0, 1 / 60.0f, 12.8f, 0.8f / 400},
      {"timeSpeed 0 and no bass stands still", 0, 1 / 60.0f, 12.8f, 0},
      {"running backwards", -2, 1 / 60.0f, 13, -(2 / 60.0f) / bar + 0.2f / 400},
      {"a rewind step", 1, -1 / 60.0f, 13, -(1 / 60.0f) / bar},
  };
  std::vector<float> expected = scene.angles;
  float expectedTime = 0;
  for (const auto& s : steps) {
    demo.clock.timeSpeed = s.speed;
    demo.clock.deltaTime = s.delta;
    demo.audio.bassIntegrated = s.bass;
    scene.update();
    // bar ≈ 2.58 s. The time term is timeSpeed times deltaTime and may run backwards. The bass
    // term is the change since lastBass over 400, so the first update, from 0, adds 12 / 400 =
    // 0.03.
    expectedTime += s.speed * s.delta;
    EXPECT_FLOAT_EQ(scene.sceneTime, expectedTime) << s.what;
    EXPECT_FLOAT_EQ(scene.lastBass, s.bass) << s.what;
    const std::vector<Vec3> gpu = gpuPositions(scene);
    for (int i = 0; i < scene.quadCount; ++i) {
      expected[i] += s.turn;
      EXPECT_NEAR(scene.angles[i], expected[i], 1e-5f) << s.what << ", square " << i;
      EXPECT_FLOAT_EQ(gpu[i].x, std::cos(scene.angles[i])) << s.what;
      EXPECT_FLOAT_EQ(gpu[i].z, std::sin(scene.angles[i])) << s.what;
      EXPECT_FLOAT_EQ(gpu[i].y, scene.quadPositions[i].y);
    }
  }
  EXPECT_EQ(scene.quadPositions[0].y, heights[0]) << "heights never change";
  EXPECT_EQ(scene.quadPositions[5].y, heights[1]);
  EXPECT_FLOAT_EQ(quadAngleIncrement(bar, 4, 93), 1.01f) << "one radian a bar, plus bass / 400";
}

TEST_F(Scene8Test, SquaresAreHollowAndFaintOnTheFarSide) {
  Scene8 scene;
  // Two squares of our own: a near one right of centre, a far one left of it. Only the
  // first two are drawn.
  scene.quadCount = 2;
  // acos(0.5) = π/3 puts the near square at x = 0.5, z ≈ 0.87. -2π/3 puts the far one at x = -0.5,
  // z ≈ -0.87.
  const float nearAngle = std::acos(0.5f);
  scene.angles = {nearAngle, -2 * nearAngle, 0, 0, 0, 0};
  scene.quadPositions[0].y = 0;
  scene.quadPositions[1].y = 0;
  demo.clock.timeSpeed = 0;
  scene.update();  // no time, no bass: positions from the angles alone
  // Sizes are given for a 320 x 180 screen: at 160 x 120 a size-60 square is 20 pixels wide.
  demo.resolution = {160, 120};
  scene.sizes[0] = scene.sizes[1] = 60;
  std::copy(scene.sizes.begin(), scene.sizes.end(), scene.sizeBuffer->as<float>());
  // fill uploads the edited copy so the render below sees size 60.
  scene.sizeBuffer->fill();

  DrawTarget picture(windowWidth, windowHeight);
  const std::vector<float> pixels = picture.draw([&] { scene.render(); });
  // Centres at x = 0.5 (pixel 48) and x = -0.5 (pixel 16), row 24; the sprite spans 20
  // pixels, its border 6 % of that.
  const float nearAlpha = 0.3f + 0.7f * (std::sin(nearAngle) + 1) / 2;
  const float farAlpha = 0.3f + 0.7f * (std::sin(-2 * nearAngle) + 1) / 2;
  const struct {
    int x, y;
    float alpha;  // 0: black
  } probes[] = {{38, 24, nearAlpha}, {57, 24, nearAlpha}, {48, 14, nearAlpha}, {48, 33, nearAlpha},
                {48, 24, 0},         {40, 24, 0},         {35, 24, 0},         {60, 24, 0},
                {6, 24, farAlpha},   {25, 24, farAlpha},  {16, 24, 0},         {16, 36, 0}};
  // Columns 38 and 57 and rows 14 and 33 hit the near outline. Its centre and column 40 inside,
  // and columns 35 and 60 outside, stay black.
  for (const auto& p : probes) {
    const Vec4 c = pixelAt(pixels, windowWidth, p.x, p.y);
    EXPECT_NEAR(c.x, 1.0f * p.alpha, 0.01f) << p.x << "," << p.y;
    EXPECT_NEAR(c.y, 0.5f * p.alpha, 0.01f) << p.x << "," << p.y;
    EXPECT_NEAR(c.z, 0.5f * p.alpha, 0.01f) << p.x << "," << p.y;
  }
}
