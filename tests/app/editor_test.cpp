// The editor end to end: the program with --edit on a private X server, driven by key
// presses as a person would drive it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "assets/sync_tracks.h"
#include "support/data_folder.h"
#include "support/private_display.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

std::vector<SyncKey> keysOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<SyncKey> keys;
  EXPECT_EQ(decodeTrackFile(bytes, keys), TrackFileRead::Read) << file;
  return keys;
}

void settle(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A data folder holding a copy of the program's tracks, and the editor running on it.
class EditorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.ready()) << display.error();
    folder = DataFolder::forThisTest("vorlund-editor-run");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(VORLUND_SOURCE_DIR) / "data" / "tracks", folder / "tracks", fs::copy_options::recursive);
    editor = std::make_unique<RunningProgram>(
        VORLUND_BINARY, std::vector<std::string>{"--edit", "--data", folder.string(), "--window", "320x180"},
        std::vector<std::string>{display.environment()});
    // The caption changes once the panel is up and reads the keys.
    window = display.waitForWindow("Vorlund editor", 180);
    ASSERT_NE(window, 0u) << "no editor window";
  }
  void TearDown() override { fs::remove_all(folder); }

  void press(const std::string& key, double thenWait = 0.3) {
    ASSERT_TRUE(display.pressKey(window, key)) << key;
    settle(thenWait);
  }

  PrivateDisplay display{1280, 1024};
  fs::path folder;
  std::unique_ptr<RunningProgram> editor;
  unsigned long window = 0;
};

}  // namespace

TEST_F(EditorRun, PauseStepInsertAndSaveWithKeys) {
  const fs::path file = folder / "tracks" / "sync_primaryScene.track";
  const std::vector<SyncKey> before = keysOf(file);
  press("space");  // pause
  press("Right");
  press("Right");
  press("Insert", 1.0);  // a key on the row reached; the music stands, so the row stays
  press("Left");
  press("Insert");
  press("ctrl+s", 1.0);
  press("Escape");
  ASSERT_TRUE(editor->waitForExit(60));
  EXPECT_EQ(editor->result().exitCode, 0) << editor->result().err;
  EXPECT_NE(editor->result().err.find("saved 18 tracks to " + folder.string()), std::string::npos)
      << editor->result().err;

  // Two new keys one row apart, holding the values the track had there.
  const std::vector<SyncKey> after = keysOf(file);
  std::vector<SyncKey> added;
  for (const SyncKey& key : after) {
    if (std::find(before.begin(), before.end(), key) == before.end()) added.push_back(key);
  }
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1].row, added[0].row + 1);
  SyncTrack original{"primaryScene", before};
  for (const SyncKey& key : added) EXPECT_EQ(key.value, trackValueAt(original, key.row));
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(entry.path().extension(), ".track") << "left behind: " << entry.path();
    }
  }
}

TEST_F(EditorRun, TheCloseBoxEndsItAndKeepsUnsavedChangesAsAnAutosave) {
  press("space");
  // Off the first rows, which may hold a key already (Insert then adds nothing), however
  // soon after the start the pause came.
  press("Right");
  press("Right");
  press("Insert", 1.0);
  display.requestClose(window);
  ASSERT_TRUE(editor->waitForExit(60));
  EXPECT_EQ(editor->result().exitCode, 0) << editor->result().err;
  EXPECT_NE(editor->result().err.find("kept the unsaved changes of 1 track"), std::string::npos)
      << editor->result().err;
  const fs::path autosave = folder / "tracks" / "sync_primaryScene.track.autosave";
  ASSERT_TRUE(fs::exists(autosave));
  EXPECT_EQ(keysOf(autosave).size(), keysOf(folder / "tracks" / "sync_primaryScene.track").size() + 1);
}
