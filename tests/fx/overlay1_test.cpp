// The overlay's figures, checked by reading pixels back from a small target.
#include "fx/overlay1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/demo_state.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

// The target size; SetUp also sets demo.resolution to it, so the overlay lays itself out for this
// picture.
constexpr int targetWidth = 160;
constexpr int targetHeight = 90;
// The flat colour each frame is drawn over; drawnMask counts a pixel as drawn when its red, green
// or blue moves more than 0.02 from it.
const Vec4 background{0.2f, 0.3f, 0.4f, 1.0f};

class Overlay1Test : public GlTest {
 protected:
  // Tracks are held in memory and the music at 0 s, so the values setTracks writes are the ones
  // the overlay reads; every test starts with all five tracks at zero.
  void SetUp() override {
    GlTest::SetUp();
    useMemoryTracks();
    setOfflineMusicPosition(0);
    demo.resolution = {static_cast<float>(targetWidth), static_cast<float>(targetHeight)};
    overlay = std::make_unique<Overlay1>();
    picture.create(targetWidth, targetHeight);
    setTracks(0, 0, 0, 0, 0);
  }
  // The overlay is released before the track device and the GL context it was made with.
  void TearDown() override {
    overlay.reset();
    destroyTrackDevice();
    GlTest::TearDown();
  }

  // Sets all five overlay tracks together, so no value from an earlier case is left over.
  void setTracks(float robot, float bubble, float tv, float jawHeight, float text) {
    setTrackValue("overlay_RobotAlpha", robot);
    setTrackValue("overlay_BubbleAlpha", bubble);
    setTrackValue("overlay_TVAlpha", tv);
    setTrackValue("overlay_JawHeight", jawHeight);
    setTrackValue("overlay_Text", text);
  }

  // One overlay frame over a flat background; the pixels that differ from it.
  std::vector<bool> drawnMask(std::vector<float>* pixelsOut = nullptr) {
    // Clears the target to the background, then runs one update and one render into it; pixels
    // come back as RGBA floats, four per pixel.
    const auto pixels = picture.draw(
        [&] {
          overlay->update();
          overlay->render();
        },
        background);
    // One entry per pixel; alpha is left out of the comparison.
    std::vector<bool> mask(pixels.size() / 4);
    for (size_t i = 0; i < mask.size(); ++i) {
      mask[i] = std::fabs(pixels[4 * i] - background.x) > 0.02f || std::fabs(pixels[4 * i + 1] - background.y) > 0.02f ||
                std::fabs(pixels[4 * i + 2] - background.z) > 0.02f;
    }
    if (pixelsOut != nullptr) *pixelsOut = pixels;
    return mask;
  }

  static int count(const std::vector<bool>& mask) {
    int n = 0;
    for (bool b : mask) n += b ? 1 : 0;
    return n;
  }

  std::unique_ptr<Overlay1> overlay;
  DrawTarget picture;
};

}  // namespace

TEST_F(Overlay1Test, SizesFollowTheRobotsPixelScale) {
  EXPECT_FLOAT_EQ(overlay->jaw.size.x, 0.24420062f);
  EXPECT_FLOAT_EQ(overlay->jawX, 4.9139929f);
  EXPECT_FLOAT_EQ(overlay->jawY, -1.9246471f);
  EXPECT_FLOAT_EQ(overlay->bubble.size.x, 1.0454546f);
  EXPECT_FLOAT_EQ(overlay->texts[0].size.x, 0.68495303f);
  EXPECT_FLOAT_EQ(overlay->robot.center.x, 1.03f);
  EXPECT_FLOAT_EQ(overlay->tv.size.x, 2.6f);
}

// The text index is the track value truncated, minus one, for values from 1 to 10: 3.9 gives 2, 10
// gives 9; below 1 or at 11 and above gives -1, which draws no text.
TEST_F(Overlay1Test, TextTrackChoosesTheText) {
  EXPECT_EQ(Overlay1::textIndexForTrackValue(10), 9);
  EXPECT_EQ(Overlay1::textIndexForTrackValue(3.9f), 2);
  for (float none : {0.0f, 0.99f, 11.0f, -1.0f, 42.0f}) EXPECT_EQ(Overlay1::textIndexForTrackValue(none), -1) << none;

  for (float none : {0.0f, 11.0f, -1.0f}) {
    setTracks(0, 0, 0, 0, none);
    EXPECT_EQ(count(drawnMask()), 0) << "no text for " << none;
  }
  setTracks(0, 0, 0, 0, 3);
  const auto three = drawnMask();
  setTracks(0, 0, 0, 0, 3.9f);
  // Because the value is truncated, 3.9 must draw exactly the pixels 3 draws.
  EXPECT_EQ(drawnMask(), three) << "3.9 draws text3";
  setTracks(0, 0, 0, 0, 10);
  const auto ten = drawnMask();
  EXPECT_GT(count(three), 20);
  EXPECT_GT(count(ten), 20);
  EXPECT_NE(ten, three);
}

TEST_F(Overlay1Test, TextsIgnoreTheBubbleAlphaAndUseTheTvColour) {
  setTracks(0, 0, 0, 0, 5);
  std::vector<float> pixels;
  const auto mask = drawnMask(&pixels);
  ASSERT_GT(count(mask), 20);
  EXPECT_EQ(overlay->texts[4].color.w, 1.0f);
  EXPECT_FLOAT_EQ(overlay->texts[4].color.y, 0.8f);
  float brightest = 0;
  for (size_t i = 0; i < mask.size(); ++i) brightest = std::max(brightest, pixels[4 * i + 1]);
  EXPECT_GT(brightest, 0.6f) << "drawn at full alpha although the bubble is faded out";
}

// The jaw takes the robot's alpha, and a jaw height of 1 lowers its centre by 0.07 from jawY; at
// height 0 it sits at jawX, jawY.
TEST_F(Overlay1Test, JawFollowsTheRobotAlphaAndMovesWithItsHeight) {
  setTracks(0, 0, 0, 1, 0);
  EXPECT_EQ(count(drawnMask()), 0) << "robot alpha 0 hides the jaw too";
  EXPECT_EQ(overlay->jaw.color.w, 0.0f);
  EXPECT_FLOAT_EQ(overlay->jaw.center.y, overlay->jawY - 0.07f);

  setTracks(0.5f, 0, 0, 0, 0);
  EXPECT_GT(count(drawnMask()), 0);
  EXPECT_EQ(overlay->jaw.color.w, 0.5f);
  EXPECT_FLOAT_EQ(overlay->jaw.center.x, overlay->jawX);
  EXPECT_FLOAT_EQ(overlay->jaw.center.y, overlay->jawY);
}

// A nonzero jaw height with every alpha at zero still draws nothing, and the alpha channel is left
// as cleared too.
TEST_F(Overlay1Test, AllFadedOutAndNoTextLeavesTheFrameUnchanged) {
  setTracks(0, 0, 0, 0.5f, 0);
  std::vector<float> pixels;
  EXPECT_EQ(count(drawnMask(&pixels)), 0);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    ASSERT_NEAR(pixels[i], background.x, 1e-3);
    ASSERT_NEAR(pixels[i + 3], background.w, 1e-3);
  }
}

// The TV alone must cover more than 100 pixels, and adding the robot and the bubble must cover
// more still.
TEST_F(Overlay1Test, FiguresAppearWithTheirAlphas) {
  setTracks(0, 0, 1, 0, 0);
  const int tvOnly = count(drawnMask());
  setTracks(1, 1, 1, 0, 0);
  const int all = count(drawnMask());
  EXPECT_GT(tvOnly, 100);
  EXPECT_GT(all, tvOnly);
}
