#include "platform/gl_window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/gl_test.h"
#include "support/private_display.h"
#include "support/run_program.h"

using WindowTest = GlTest;

TEST_F(WindowTest, ResizeStoresOneForZeroAndSetsTheViewport) {
  onResize(0, 30);
  EXPECT_EQ(demo.resolution.x, 1.0f);
  EXPECT_EQ(demo.resolution.y, 30.0f);
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  EXPECT_EQ(v, (std::array<GLint, 4>{0, 0, 1, 30}));
  onResize(windowWidth, windowHeight);
  EXPECT_EQ(demo.resolution.x, static_cast<float>(windowWidth));
}

// While the demo is on screen the screen saver (and with it the monitor's power saving)
// is held off; once it has ended, the saver starts again as before.
TEST(WindowOnScreen, HoldsOffTheScreenSaverWhileItShows) {
  PrivateDisplay display(320, 240);
  ASSERT_TRUE(display.ready()) << display.error();
  RunningProgram demo(VORLUND_BINARY, {"--window", "64x36", "--seconds", "6"},
                      {display.environment(), "SDL_AUDIODRIVER=dummy"});
  ASSERT_NE(display.waitForWindow("Vorlund", 30), 0u) << "no demo window";
  // A saver that is already on stays on (it is held off, not switched off), so it may start
  // only once the window is up.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  display.setScreenSaverTimeout(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_FALSE(display.screenSaverOn()) << "the saver started over the demo";
  ASSERT_TRUE(demo.waitForExit(60));
  EXPECT_EQ(demo.result().exitCode, 0) << demo.result().err;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!display.screenSaverOn() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(display.screenSaverOn()) << "the saver stays held off after the demo";
}
