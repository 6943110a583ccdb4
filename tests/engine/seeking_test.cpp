// Jumps in time while the demo runs: forwards the picture reached is the one a straight
// run to that frame shows (the screenshot's), backwards the loop rewinds.
#include "engine/seeking.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdio>

#include "app/demo_runs.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/music.h"
#include "gfx/back_buffer.h"
#include "support/data_folder.h"
#include "support/gl_test.h"
#include "support/whole_demo.h"

namespace {

// A frame loop as the live run has it, with the music held still (paused).
FrameLoop heldLoop(MusicClock& clock, Registries& registries) {
  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  hooks.renderFrame = [&registries] { drawFrame(registries); };
  return FrameLoop(clock, registries, hooks);
}

class SeekingTest : public GlTest {};

}  // namespace

TEST(FrameAtRow, IsTheFirstFrameTheTracksReadAsThatRow) {
  for (int row = 0; row < 2000; ++row) {
    const std::int64_t frame = frameAtRow(row);
    const double rowOfFrame = static_cast<double>(frame) / 60.0 / rowDuration;
    ASSERT_EQ(std::floor(rowOfFrame), row) << "frame " << frame;
    ASSERT_LT(static_cast<double>(frame - 1) / 60.0 / rowDuration, row) << "frame " << frame;
  }
}

TEST_F(SeekingTest, AJumpForwardShowsWhatAStraightRunShowsAndAJumpBackRewinds) {
  const std::int64_t early = 60;   // 1 s: before the last ten drawn seconds of the jump
  const std::int64_t late = 720;   // 12 s: Scene1 with the robot and a text
  const std::string file = DataFolder::forThisTest("vorlund-straight").string() + ".png";
  {
    WholeDemo whole;
    ASSERT_EQ(runScreenshot(whole.registries(), static_cast<double>(late) / 60.0, file), 0);
  }
  int w = 0, h = 0, n = 0;
  unsigned char* straight = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(straight, nullptr);
  const std::vector<std::uint8_t> expected(straight, straight + static_cast<size_t>(w) * h * 4);
  stbi_image_free(straight);
  std::remove(file.c_str());
  int lit = 0;
  for (std::size_t i = 0; i < expected.size(); i += 4) lit += expected[i] + expected[i + 1] + expected[i + 2] > 120;
  ASSERT_GT(lit, 40) << "the picture compared is no black frame";

  WholeDemo whole;
  MusicClock clock;
  FrameLoop loop = heldLoop(clock, whole.registries());
  seekDemo(loop, whole.registries(), early);
  loop.clockWork();
  seekDemo(loop, whole.registries(), late);
  loop.clockWork();  // the frame at `late`, after its tick
  EXPECT_EQ(demo.clock.tickCount, late);
  EXPECT_EQ(readBackBufferUpright(w, h), expected);

  const std::int64_t back = 300;
  seekDemo(loop, whole.registries(), back);
  loop.clockWork();
  EXPECT_GT(loop.rewindSteps(), 400);
  EXPECT_LE(demo.clock.demoTime, static_cast<float>(back) / 60.0f);
  EXPECT_GE(demo.clock.demoTime, static_cast<float>(back - 2) / 60.0f);
}
