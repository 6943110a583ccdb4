// Which video mode a full-screen window asks for.
#include "platform/fullscreen_mode.h"

#include <gtest/gtest.h>

namespace {

// In GLFW's order: ascending colour depth, area, width, refresh rate.
const std::vector<VideoMode> modes = {
    {1920, 1080, 5, 6, 5, 60},   // 0: 16-bit
    {1280, 720, 8, 8, 8, 50},    // 1
    {1280, 720, 8, 8, 8, 60},    // 2
    {1920, 1080, 8, 8, 8, 30},   // 3
    {1920, 1080, 8, 8, 8, 60},   // 4: deeper than 0 at the same rate
    {1920, 1080, 8, 8, 8, 144},  // 5
    {2560, 1440, 8, 8, 8, 0},    // 6: rate unknown
};

TEST(FullscreenMode, TheAskedRateElseTheHighest) {
  struct Case {
    int width;
    int height;
    int rate;
    int expected;  // index into modes, -1 for none
  };
  const Case cases[] = {
      {1920, 1080, 0, 5},    // a size alone: the highest rate, not GLFW's first
      {1920, 1080, 30, 3},   // the dialog's choice
      {1920, 1080, 60, 4},   // alike in size and rate: the deeper colour
      {1920, 1080, 75, 5},   // a rate the monitor lacks: the highest
      {1280, 720, 0, 2},
      {1280, 720, 50, 1},
      {2560, 1440, 0, 6},
      {2560, 1440, 60, 6},
      {800, 600, 0, -1},     // no mode of that size
      {1080, 1920, 60, -1},  // nor turned round
  };
  for (const Case& c : cases) {
    const VideoMode* chosen = chooseFullscreenMode(modes, c.width, c.height, c.rate);
    const VideoMode* expected = c.expected < 0 ? nullptr : &modes[c.expected];
    EXPECT_EQ(chosen, expected) << c.width << "x" << c.height << " at " << c.rate;
  }
  EXPECT_EQ(chooseFullscreenMode({}, 1920, 1080, 0), nullptr);
}

}  // namespace
