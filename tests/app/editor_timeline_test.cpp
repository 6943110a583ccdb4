// The timeline end to end: the editor at 960x540 on a private X server, driven with the
// mouse and the keyboard as a person would: a drag on the ruler, a box selection, moves
// with and without snapping, copy and paste, a render of the loop range. After each step
// the tracks are saved and the saved file is read back. Where things are on the screen
// comes from the same functions the panel lays itself out with, and the view from the
// folder's memory file, which the test writes first.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "assets/sync_tracks.h"
#include "assets/track_names.h"
#include "editor/editor_layout.h"
#include "editor/editor_memory.h"
#include "editor/timeline_geometry.h"
#include "editor/timeline_view.h"
#include "editor/track_groups.h"
#include "support/private_display.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int windowWidth = 960;
constexpr int windowHeight = 540;
constexpr double totalRows = 1944;

std::vector<SyncKey> keysOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<SyncKey> keys;
  EXPECT_EQ(decodeTrackFile(bytes, keys), TrackFileRead::Read) << file;
  return keys;
}

std::vector<int> rowsOf(const std::vector<SyncKey>& keys) {
  std::vector<int> rows;
  for (const SyncKey& key : keys) rows.push_back(key.row);
  return rows;
}

void settle(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class EditorTimeline : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.ready()) << display.error();
    folder = scratch.path() / "mydemo";
    fs::create_directories(folder);
    fs::copy(fs::path(VORLUND_SOURCE_DIR) / "data" / "tracks", folder / "tracks", fs::copy_options::recursive);
    // Paused at row 0, four pixels a row from row -4, snapping to bars, the main tracks
    // alone, a loop over the first bar, renders at 320x180.
    memory.paused = true;
    memory.sizes = {340, 380};
    memory.viewFirstRow = -4;
    memory.viewRowsPerPixel = 0.25;
    memory.snap = RowSnap::Bar;
    memory.folded = {"overlay", "Scene2", "Scene3", "Scene4", "Scene6", "Scene7"};
    memory.looping = true;
    memory.loopFirst = 0;
    memory.loopLast = 31;
    memory.renderWidth = 320;
    memory.renderHeight = 180;
    std::string error;
    ASSERT_TRUE(writeEditorMemory(editorMemoryPath(folder), memory, error)) << error;

    // Where the panel puts things, worked out as it does.
    const EditorLayout layout = layoutEditor(windowWidth, windowHeight, memory.sizes, 16.0f / 9.0f);
    std::vector<std::string> names(demoTrackNames.begin(), demoTrackNames.end());
    TimelineShape shape;
    shape.folded = memory.folded;
    geometry = layoutTimeline(layout.timeline, groupTracks(names), shape);
    view.setBounds(totalRows, geometry.tracks.width);
    view.set(memory.viewFirstRow, memory.viewRowsPerPixel);

    editor = std::make_unique<RunningProgram>(
        VORLUND_BINARY,
        std::vector<std::string>{"--edit", "--data", folder.string(), "--window",
                                 std::to_string(windowWidth) + "x" + std::to_string(windowHeight)},
        std::vector<std::string>{display.environment()});
    window = display.waitForWindow("Vorlund editor", 180);
    ASSERT_NE(window, 0u) << "no editor window";
    ASSERT_TRUE(display.waitForPicture(window, 60));
    const WindowGeometry placed = display.geometry(window);
    originX = placed.x;
    originY = placed.y;
    settle(1);
  }

  // The screen's pixel of a row's start in the time area, and the middle of a track's row.
  int xOf(double row) const { return originX + static_cast<int>(std::lround(geometry.tracks.x + view.xOf(row))); }
  int yOfTrack(const std::string& track) const {
    const TimelineRow* row = rowNamed(geometry, track);
    EXPECT_NE(row, nullptr) << track;
    return row == nullptr ? 0 : originY + static_cast<int>(row->rect.y + row->rect.height / 2);
  }
  int rulerY() const { return originY + static_cast<int>(geometry.ruler.y + geometry.ruler.height / 2); }

  void press(const std::string& key, double thenWait = 0.8) {
    ASSERT_TRUE(display.pressKey(window, key)) << key;
    settle(thenWait);
  }
  // Saves and reads back the primary scene's track as saved, until its rows are `rows`:
  // a step that moves the play head forward steps the demo there first, which takes a
  // while on a slow machine, and the keys after it wait for it.
  std::vector<SyncKey> savedWhen(const std::vector<int>& rows) {
    std::vector<SyncKey> keys;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    do {
      press("ctrl+s", 1.0);
      keys = keysOf(folder / "tracks" / "sync_primaryScene.track");
    } while (rowsOf(keys) != rows && std::chrono::steady_clock::now() < deadline);
    return keys;
  }

  ScratchFolder scratch;
  PrivateDisplay display{1280, 1024};
  fs::path folder;
  EditorMemory memory;
  TimelineGeometry geometry;
  TimelineView view;
  std::unique_ptr<RunningProgram> editor;
  unsigned long window = 0;
  int originX = 0;
  int originY = 0;
};

}  // namespace

TEST_F(EditorTimeline, ScrubSelectMovePasteRenderAndSave) {
  const std::vector<SyncKey> original = keysOf(folder / "tracks" / "sync_primaryScene.track");
  ASSERT_EQ(rowsOf(original), (std::vector<int>{0, 96, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 1856}));

  // A drag on the ruler takes the play head along: Insert puts a key where it stops.
  ASSERT_TRUE(display.drag(xOf(8.5), rulerY(), xOf(40.5), rulerY()));
  press("Insert");
  std::vector<int> expected{0, 40, 96, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 1856};
  std::vector<SyncKey> keys = savedWhen(expected);
  ASSERT_EQ(rowsOf(keys), expected);
  EXPECT_NE(std::find(keys.begin(), keys.end(), SyncKey{40, 5, 0}), keys.end())
      << "the key at row 40 holds Scene6, as the track did there";

  // A box over the primary scene's row from row 117 to row 131 takes its ten keys there;
  // copied, they paste at the play head with their rows kept.
  const int top = yOfTrack("primaryScene") - 5;
  ASSERT_TRUE(display.drag(xOf(117), top, xOf(131), top + 10));
  settle(0.8);
  press("ctrl+c", 0.5);
  press("ctrl+v");
  expected = {0, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 96, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 1856};
  keys = savedWhen(expected);
  EXPECT_EQ(rowsOf(keys), expected);
  for (const SyncKey& key : keys) {
    if (key.row >= 40 && key.row < 50) {
      EXPECT_EQ(key.value, 0) << "the pasted keys hold Scene1, as the copied ones";
    }
  }

  // The key at 96, dragged to about row 70, snaps to the bar at row 64.
  const int y = yOfTrack("primaryScene");
  ASSERT_TRUE(display.drag(xOf(96), y, xOf(70.2), y));
  settle(0.8);
  expected = {0, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 64, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 1856};
  EXPECT_EQ(rowsOf(savedWhen(expected)), expected);

  // With Alt held it lands on the row it is dropped on.
  ASSERT_TRUE(display.drag(xOf(64), y, xOf(66.2), y, "alt"));
  settle(0.8);
  expected = {0, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 66, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 1856};
  EXPECT_EQ(rowsOf(savedWhen(expected)), expected);

  // The loop (the first bar) to a video beside the folder, named after it and the rows.
  const fs::path video = scratch.path() / "mydemo-rows-0-31.mp4";
  press("ctrl+r", 0.5);
  for (int i = 0; i < 3000 && !fs::exists(video); ++i) settle(0.1);
  ASSERT_TRUE(fs::exists(video)) << "no video after five minutes";
  EXPECT_GT(fs::file_size(video), 1000u);
  settle(1);

  press("Escape", 0.1);
  ASSERT_TRUE(editor->waitForExit(60));
  const ProgramResult& r = editor->result();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("render of " + video.string() + " finished"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("155 frames (2.583 s)"), std::string::npos) << "one bar at 60 frames a second: " << r.err;

  // The folder remembers where it was left: row 40, paused, with the view as it was.
  std::string problem;
  const std::optional<EditorMemory> left = readEditorMemory(editorMemoryPath(folder), problem);
  ASSERT_TRUE(left) << problem;
  EXPECT_GE(left->row, 40);
  EXPECT_LT(left->row, 41);
  EXPECT_TRUE(left->paused);
  EXPECT_EQ(left->viewRowsPerPixel, 0.25);
  EXPECT_EQ(left->snap, RowSnap::Bar);
}

namespace {

// The colour of a pixel of a PNG, top row first.
std::array<int, 3> pixelAt(const std::string& png, int x, int y) {
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (pixels == nullptr || x >= w || y >= h) return {-1, -1, -1};
  const unsigned char* p = pixels + 3 * (y * w + x);
  const std::array<int, 3> colour{p[0], p[1], p[2]};
  stbi_image_free(pixels);
  return colour;
}

constexpr std::array<int, 3> splitterColour{60, 66, 80};

}  // namespace

// The layout a folder remembers reaches even a still picture; a memory file that does not
// parse is left out with one line, and the editor lays itself out as it would without it.
TEST(EditorMemoryFile, IsReadBackAndABrokenOneIsLeftOutWithOneLine) {
  ScratchFolder scratch;
  const fs::path folder = scratch.path() / "mydemo";
  fs::create_directories(folder);
  const std::string shot = scratch.file("shot.png");
  // 640x360: the bar above a timeline of 200 pixels lies at rows 154 to 159 of the picture,
  // above the default one (two fifths of the height, but at least 150 pixels) at rows 204 to 209.
  struct Case {
    const char* memory;
    int splitterY;
    const char* line;
  };
  const Case cases[] = {
      {"timeline_height 200\n", 157, nullptr},
      {"timeline_height 200\nsnap eighth\n", 206, "line 2: snap is row, beat or bar, not \"eighth\"; the editor starts without it"},
  };
  for (const Case& c : cases) {
    std::ofstream(editorMemoryPath(folder)) << c.memory;
    const ProgramResult r =
        runVorlund({"--edit", "--data", folder.string(), "--window", "640x360", "--screenshot", "0.5", shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pixelAt(shot, 320, c.splitterY), splitterColour) << c.memory;
    if (c.line != nullptr) {
      EXPECT_NE(r.err.find("vorlund: " + editorMemoryPath(folder).string() + " " + c.line + "\n"), std::string::npos)
          << r.err;
    }
    EXPECT_EQ(fileBytes(editorMemoryPath(folder).string()), c.memory) << "a still picture changes no memory";
  }
}
