// The start-up dialog: its mode list and geometry as plain functions, its picture, and
// the real dialog driven on a private X server (Quit, the close box, "Demo!").
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assets/resources.h"
#include "launcher/dialog_layout.h"
#include "launcher/dialog_picture.h"
#include "launcher/mode_list.h"
#include "support/private_display.h"
#include "support/run_program.h"

namespace {

// In GLFW's order: ascending colour depth, area, width, refresh rate.
const std::vector<VideoMode> fakeModes = {
    {1280, 720, 5, 6, 5, 60},   // 0: 16-bit
    {640, 480, 8, 8, 8, 60},    // 1
    {1280, 720, 8, 8, 8, 60},   // 2: same size and rate as 0, other depth
    {1920, 1080, 8, 8, 8, 60},  // 3
    {1920, 1080, 8, 8, 8, 144}, // 4
};

}  // namespace

TEST(ModeList, EntriesRunFromGlfwsLastModeToItsFirst) {
  EXPECT_EQ(modeEntryText({1920, 1080, 8, 8, 8, 60}), "1920x1080 60hz");
  EXPECT_EQ(modeEntryText({1024, 768, 8, 8, 8, 0}), "1024x768");
  const std::vector<std::string> expected = {"1920x1080 144hz", "1920x1080 60hz", "1280x720 60hz", "640x480 60hz",
                                             "1280x720 60hz"};
  EXPECT_EQ(modeListEntries(fakeModes), expected);
  EXPECT_TRUE(modeListEntries({}).empty());
}

TEST(ModeList, EntryMapsBackToTheModeItShows) {
  const std::vector<std::string> entries = modeListEntries(fakeModes);
  for (int p = 0; p < static_cast<int>(fakeModes.size()); ++p) {
    EXPECT_EQ(&modeForEntry(fakeModes, p), &fakeModes[fakeModes.size() - 1 - p]) << "entry " << p;
    EXPECT_EQ(modeEntryText(modeForEntry(fakeModes, p)), entries[p]) << "entry " << p;
  }
  // The default entry is the largest mode at the highest rate.
  EXPECT_EQ(modeForEntry(fakeModes, 0).refreshRate, 144);
  // Two modes that differ only in colour depth: both entries give the same size and rate.
  const VideoMode& a = modeForEntry(fakeModes, 2);
  const VideoMode& b = modeForEntry(fakeModes, 4);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.refreshRate, b.refreshRate);
  EXPECT_NE(a.redBits, b.redBits);
  // No selection (-1) or a stale index falls back to an existing entry.
  EXPECT_EQ(&modeForEntry(fakeModes, -1), &fakeModes.back());
  EXPECT_EQ(&modeForEntry(fakeModes, 99), &fakeModes.front());
}

TEST(DialogLayout, RectanglesOfTheDialogWindow) {
  const DialogLayout l = startupDialogLayout(464, 600);
  // Right column from x 325 (70 % of 464 = 324.8); rows of 30 pixels from y 330 with
  // 10 pixels of margin at top and left; the button block from y 480 to 600.
  EXPECT_EQ(l.loop, (DialogRect{335, 340, 129, 20}));
  EXPECT_EQ(l.fullscreen, (DialogRect{335, 370, 129, 20}));
  EXPECT_EQ(l.resolution, (DialogRect{335, 400, 129, 20}));
  EXPECT_EQ(l.cut, (DialogRect{335, 430, 129, 20})) << "the row below the list, in the free space";
  EXPECT_EQ(l.scale, (DialogRect{335, 460, 129, 20})) << "the row below the cut, the rest of the free space";
  EXPECT_EQ(l.demo, (DialogRect{335, 490, 119, 45}));
  EXPECT_EQ(l.quit, (DialogRect{335, 545, 119, 45}));
}

TEST(DialogLayout, StaysInsideOtherWindowSizesInOrder) {
  for (const auto& [w, h] : {std::pair{464, 600}, std::pair{1000, 333}, std::pair{101, 99}}) {
    const DialogLayout l = startupDialogLayout(w, h);
    for (const DialogRect& r : {l.loop, l.fullscreen, l.resolution, l.cut, l.scale, l.demo, l.quit}) {
      EXPECT_GE(r.width, 0) << w << "x" << h;
      EXPECT_GE(r.height, 0) << w << "x" << h;
      EXPECT_LE(r.x + r.width, w) << w << "x" << h;
      EXPECT_LE(r.y + r.height, h) << w << "x" << h;
    }
    EXPECT_LE(l.loop.y + l.loop.height, l.fullscreen.y);
    EXPECT_LE(l.fullscreen.y + l.fullscreen.height, l.resolution.y);
    EXPECT_LE(l.resolution.y + l.resolution.height, l.cut.y);
    EXPECT_LE(l.cut.y + l.cut.height, l.scale.y);
    EXPECT_LE(l.scale.y + l.scale.height, l.demo.y);
    EXPECT_LE(l.demo.y + l.demo.height, l.quit.y);
  }
}

TEST(DialogPictureDecoding, EmbeddedPictureDecodesAndBrokenBytesDoNot) {
  RgbPicture picture;
  ASSERT_TRUE(loadDialogPicture(picture));
  EXPECT_EQ(picture.width, 464);
  EXPECT_EQ(picture.height, 600);
  EXPECT_EQ(picture.pixels.size(), 464u * 600u * 3u);

  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(loadResource("101", bytes));
  RgbPicture broken;
  EXPECT_FALSE(decodePicture({}, broken));
  EXPECT_FALSE(decodePicture(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20), broken));
  EXPECT_FALSE(decodePicture(std::vector<std::uint8_t>(1000, 0x42), broken));
  EXPECT_EQ(broken.width, 0);
}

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
