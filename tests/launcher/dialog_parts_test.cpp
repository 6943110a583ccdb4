// The start-up dialog's parts as plain functions, the same for every platform's dialog:
// the mode list, the widgets' geometry and the picture behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "launcher/dialog_layout.h"
#include "launcher/dialog_picture.h"
#include "launcher/mode_list.h"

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
