/*
 * Checks how Scene6 maps the s6_animPart track to one of its animation's 27 parts, directly and
 * through update.
 */
#include "scenes/scene6.h"

#include <gtest/gtest.h>

#include "core/demo_state.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

TEST(Scene6Parts, TrackValueSelectsAPartTruncatedAndClamped) {
  const struct {
    float value;
    int part;
  } cases[] = {{0, 0}, {0.33f, 8}, {0.5f, 13}, {0.99f, 26}, {1, 26}, {1.5f, 26}, {1e9f, 26},
               {-0.01f, 0}, {-3, 0}, {0.037f, 0}, {0.038f, 1}};
  // The value times the count is truncated and clamped to [0, count - 1]: 0.33 × 27 = 8.91 gives
  // 8, 0.037 × 27 ≈ 0.999 gives 0, and 0.038 × 27 ≈ 1.03 gives 1.
  for (const auto& c : cases) EXPECT_EQ(Scene6::partForTrackValue(c.value, 27), c.part) << c.value;
  for (float value : {-1.0f, 0.0f, 0.5f, 1.0f, 7.0f}) EXPECT_EQ(Scene6::partForTrackValue(value, 1), 0) << value;
}

class Scene6Test : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    useMemoryTracks();
    setOfflineMusicPosition(0);
  }
  void TearDown() override {
    destroyTrackDevice();
    GlTest::TearDown();
  }
};

TEST_F(Scene6Test, UpdateFollowsTheTrackThroughTheCarriedAnimation) {
  Scene6 scene;
  ASSERT_EQ(scene.animation.parts.size(), 27u);
  EXPECT_EQ(scene.animation.color.z, 0.0f) << "yellow";
  for (const auto& [value, part] : std::vector<std::pair<float, int>>{{0.5f, 13}, {0.99f, 26}, {-1, 0}}) {
    setTrackValue("s6_animPart", value);
    scene.update();
    EXPECT_EQ(scene.animation.currentPart, part) << value;
  }
}
