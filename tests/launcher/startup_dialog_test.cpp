// The FLTK start-up dialog driven on a private X server (Quit, the close box, "Demo!");
// its mode list, geometry and picture are in dialog_parts_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "launcher/dialog_layout.h"
#include "support/private_display.h"
#include "support/run_program.h"

// Without a display there is no dialog: a failure, said in one line.
TEST(StartupDialogProgram, WithoutADisplayItEndsWithOneAndOneLine) {
  const ProgramResult r = runVorlund({}, {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err, "ERROR: Failed To Register The Window Class. (no display: DISPLAY is not set)\n");
}

// The real dialog on a private 1024x768 screen.
class StartupDialogOnScreen : public ::testing::Test {
 protected:
  static constexpr int screenWidth = 1024;
  static constexpr int screenHeight = 768;
  static constexpr const char* dialogTitle = "Vorlund - Quillstart";
  static constexpr const char* demoTitle = "Vorlund";
  static constexpr double startTimeout = 15;

  void SetUp() override {
    ASSERT_TRUE(display.ready()) << display.error();
    program = std::make_unique<RunningProgram>(VORLUND_BINARY, std::vector<std::string>{},
                                               std::vector<std::string>{display.environment()});
    dialog = display.waitForWindow(dialogTitle, startTimeout);
    ASSERT_NE(dialog, 0u) << "no dialog window";
    const WindowGeometry g = display.geometry(dialog);
    dialogX = g.x;
    dialogY = g.y;
  }

  void clickOn(const DialogRect& r) {
    ASSERT_TRUE(display.click(dialogX + r.x + r.width / 2, dialogY + r.y + r.height / 2)) << "xdotool failed";
  }

  // The program must end by itself with exit code 0 and never open the demo window.
  void expectEndsWithoutDemo() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool demoSeen = false;
    while (program->running() && std::chrono::steady_clock::now() < deadline) {
      demoSeen = demoSeen || display.findWindow(demoTitle) != 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(program->waitForExit(0)) << "still running";
    EXPECT_FALSE(demoSeen);
    EXPECT_EQ(program->result().exitCode, 0) << program->result().err;
  }

  static bool sameFrame(const WindowGeometry& a, const WindowGeometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.overrideRedirect == b.overrideRedirect;
  }

  // The demo window appears with the given frame; Escape then ends the program with 0.
  void expectDemoThenEscape(const WindowGeometry& expected) {
    const unsigned long demo = display.waitForWindow(demoTitle, startTimeout);
    ASSERT_NE(demo, 0u) << "no demo window; " << (program->running() ? "" : program->result().err);
    EXPECT_EQ(display.findWindow(dialogTitle), 0u) << "the dialog stays on screen";
    // GLFW turns a full-screen window override-redirect only after mapping it.
    WindowGeometry g = display.geometry(demo);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sameFrame(g, expected) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      g = display.geometry(demo);
    }
    EXPECT_EQ(g.x, expected.x);
    EXPECT_EQ(g.y, expected.y);
    EXPECT_EQ(g.width, expected.width);
    EXPECT_EQ(g.height, expected.height);
    EXPECT_EQ(g.overrideRedirect, expected.overrideRedirect) << "full screen is override-redirect here";
    // Full screen hides the pointer over the picture; a window leaves it alone. The cursor
    // changes once the window has the pointer, which can come a moment after the frame.
    const auto pointerDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (display.pointerVisible() != !expected.overrideRedirect &&
           std::chrono::steady_clock::now() < pointerDeadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(display.pointerVisible(), !expected.overrideRedirect);
    ASSERT_TRUE(display.pressKey(demo, "Escape"));
    ASSERT_TRUE(program->waitForExit(startTimeout)) << "Escape did not end the demo";
    EXPECT_EQ(program->result().exitCode, 0) << program->result().err;
    EXPECT_EQ(program->result().err.find("GLFW error"), std::string::npos) << program->result().err;
  }

  PrivateDisplay display{screenWidth, screenHeight};
  std::unique_ptr<RunningProgram> program;
  unsigned long dialog = 0;
  int dialogX = 0;
  int dialogY = 0;
  const DialogLayout layout = startupDialogLayout(464, 600);
};

TEST_F(StartupDialogOnScreen, IsCentredAtItsFixedSizeAndQuitEndsWithZero) {
  const WindowGeometry g = display.geometry(dialog);
  EXPECT_EQ(g.width, 464);
  EXPECT_EQ(g.height, 600);
  EXPECT_EQ(g.x, (screenWidth - 464) / 2);
  EXPECT_EQ(g.y, (screenHeight - 600) / 2);
  clickOn(layout.quit);
  expectEndsWithoutDemo();
}

TEST_F(StartupDialogOnScreen, CloseBoxEndsWithZero) {
  display.requestClose(dialog);
  expectEndsWithoutDemo();
}

TEST_F(StartupDialogOnScreen, EnterStartsTheDemoFullScreenInTheFirstMode) {
  // "Demo!" has the focus; the only mode Xvfb offers is its screen.
  ASSERT_TRUE(display.pressKey(dialog, "Return"));
  expectDemoThenEscape({0, 0, screenWidth, screenHeight, true});
}

// Tab follows the order on screen (Loop, Fullscreen, the mode list, Cut, Scale, "Demo!",
// "Quit"), and Enter starts the demo whatever has the focus: here the mode list, after Tab
// and space took the focus to Fullscreen and unchecked it.
TEST_F(StartupDialogOnScreen, TabFollowsTheScreenAndEnterStartsTheDemoFromAnyFocus) {
  clickOn(layout.loop);  // the focus moves to Loop (and unchecks it)
  ASSERT_TRUE(display.pressKey(dialog, "Tab"));
  ASSERT_TRUE(display.pressKey(dialog, "space"));
  ASSERT_TRUE(display.pressKey(dialog, "Tab"));
  ASSERT_TRUE(display.pressKey(dialog, "Return"));
  expectDemoThenEscape({0, 0, screenWidth, screenHeight, false});
}

TEST_F(StartupDialogOnScreen, DemoWithFullscreenUncheckedOpensAWindowOfTheChosenSize) {
  clickOn(layout.fullscreen);
  clickOn(layout.demo);
  expectDemoThenEscape({0, 0, screenWidth, screenHeight, false});
}

// Four Tabs from Loop reach Scale, whose list space opens; 50 % picked, Enter starts the
// demo drawn at half the screen's size, and a fifth Tab would have reached "Demo!".
TEST_F(StartupDialogOnScreen, ScaleSitsBetweenCutAndDemoAndItsChoiceReachesTheDemo) {
  clickOn(layout.loop);
  for (int tab = 0; tab < 4; ++tab) ASSERT_TRUE(display.pressKey(dialog, "Tab"));
  for (const char* key : {"space", "Down", "Down", "Return"}) {
    ASSERT_TRUE(display.pressKey(dialog, key));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the list opens and closes
  }
  ASSERT_TRUE(display.pressKey(dialog, "Return"));
  expectDemoThenEscape({0, 0, screenWidth, screenHeight, true});
  EXPECT_NE(program->result().err.find("drawing at 50 % of the window's size, 512x384, scaled up to 1024x768"),
            std::string::npos)
      << program->result().err;
}

TEST_F(StartupDialogOnScreen, FiveTabsFromLoopReachDemo) {
  clickOn(layout.loop);
  for (int tab = 0; tab < 5; ++tab) ASSERT_TRUE(display.pressKey(dialog, "Tab"));
  ASSERT_TRUE(display.pressKey(dialog, "space"));  // a button takes space as a click
  expectDemoThenEscape({0, 0, screenWidth, screenHeight, true});
  EXPECT_EQ(program->result().err.find("drawing at"), std::string::npos) << "100 % by default";
}
