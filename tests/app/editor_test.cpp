// The editor end to end: the program with --edit on a private X server, driven by key
// presses as a person would drive it. Whatever ends it, short of SIGKILL, unsaved changes
// are on disk as autosaves afterwards.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "assets/sync_tracks.h"
#include "editor/atomic_file.h"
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
    editor = std::make_unique<RunningProgram>(VORLUND_BINARY, arguments(),
                                              std::vector<std::string>{display.environment()});
    // The caption changes once the panel is up and reads the keys.
    window = display.waitForWindow("Vorlund editor", 180);
    ASSERT_NE(window, 0u) << "no editor window";
  }
  void TearDown() override { fs::remove_all(folder); }

  virtual std::vector<std::string> arguments() const {
    return {"--edit", "--data", folder.string(), "--window", "320x180"};
  }

  // Pauses and inserts a key off the first rows (which may hold one already, however soon
  // after the start the pause came): one track with a change that is not saved.
  void insertAKey() {
    press("space");
    press("Right");
    press("Right");
    press("Insert", 1.0);
  }

  fs::path trackFile() const { return folder / "tracks" / "sync_primaryScene.track"; }
  fs::path autosave() const { return folder / "tracks" / "sync_primaryScene.track.autosave"; }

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
    // Besides the tracks, only what the editor remembers of the folder.
    if (entry.is_regular_file() && entry.path().filename() != ".vorlund-editor") {
      EXPECT_EQ(entry.path().extension(), ".track") << "left behind: " << entry.path();
    }
  }
}

TEST_F(EditorRun, TheCloseBoxEndsItAndKeepsUnsavedChangesAsAnAutosave) {
  insertAKey();
  display.requestClose(window);
  ASSERT_TRUE(editor->waitForExit(60));
  EXPECT_EQ(editor->result().exitCode, 0) << editor->result().err;
  EXPECT_NE(editor->result().err.find("kept the unsaved changes of 1 track"), std::string::npos)
      << editor->result().err;
  const fs::path autosave = folder / "tracks" / "sync_primaryScene.track.autosave";
  ASSERT_TRUE(fs::exists(autosave));
  EXPECT_EQ(keysOf(autosave).size(), keysOf(folder / "tracks" / "sync_primaryScene.track").size() + 1);
}

// Editor B has an unsaved key when editor A saves the same folder: B keeps its key, in the
// demo and in its autosave, says so, and will not save over A's file unasked.
TEST_F(EditorRun, AFileSavedByAnotherEditorNeverReplacesUnsavedChanges) {
  const std::vector<SyncKey> saved = keysOf(trackFile());
  insertAKey();
  const std::vector<SyncKey> theirs{{0, 5, 0}, {96, 3, 0}};
  std::string error;
  ASSERT_TRUE(writeFileAtomically(trackFile(), encodeTrackFile(theirs), error)) << error;
  settle(2.5);  // the folder is looked at once a second
  press("ctrl+s", 1.0);
  press("Escape");
  ASSERT_TRUE(editor->waitForExit(60));
  const ProgramResult& r = editor->result();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find(trackFile().string() + " changed on disk under unsaved changes of primaryScene"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("reloaded " + trackFile().string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not saved: the files of primaryScene changed on disk"), std::string::npos) << r.err;
  EXPECT_EQ(keysOf(trackFile()), theirs) << "A's save stands";
  ASSERT_TRUE(fs::exists(autosave()));
  EXPECT_EQ(keysOf(autosave()).size(), saved.size() + 1) << "B's key is kept";
}

// The folder removed under unsaved changes: they stay, and the last autosave brings the
// folder back rather than lose them.
TEST_F(EditorRun, AFolderRemovedUnderUnsavedChangesComesBackWithTheirAutosave) {
  const std::vector<SyncKey> saved = keysOf(trackFile());
  insertAKey();
  fs::remove_all(folder);
  settle(2.5);
  EXPECT_FALSE(fs::exists(folder)) << "nothing waits there for the folder to be put back";
  press("Escape");
  ASSERT_TRUE(editor->waitForExit(60));
  const ProgramResult& r = editor->result();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find(trackFile().string() + " was removed under unsaved changes of primaryScene"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("the folder " + folder.string() + " is gone"), std::string::npos) << r.err;
  ASSERT_TRUE(fs::exists(autosave())) << r.err;
  EXPECT_EQ(keysOf(autosave()).size(), saved.size() + 1);
}

namespace {

// How a run can end, besides Escape and the close box.
enum class Ending { Signal, WindowDestroyed, DisplayGone };

struct EndingCase {
  const char* name;
  Ending how;
  int signal;
  int exitCode;
};

std::ostream& operator<<(std::ostream& out, const EndingCase& ending) { return out << ending.name; }

class EditorEnding : public EditorRun, public testing::WithParamInterface<EndingCase> {
 protected:
  std::vector<std::string> arguments() const override {
    return {"--edit", "--data", folder.string(), "--window", "320x180", "--scene", "1"};
  }
};

}  // namespace

TEST_P(EditorEnding, WritesTheAutosaveFirst) {
  const EndingCase& ending = GetParam();
  const std::vector<SyncKey> saved = keysOf(trackFile());
  insertAKey();
  switch (ending.how) {
    case Ending::Signal: editor->sendSignal(ending.signal); break;
    case Ending::WindowDestroyed: ASSERT_TRUE(display.destroyWindow(window)); break;
    case Ending::DisplayGone: display.stopServer(); break;
  }
  ASSERT_TRUE(editor->waitForExit(60)) << "still running";
  const ProgramResult& r = editor->result();
  EXPECT_EQ(r.exitCode, ending.exitCode) << r.err;
  EXPECT_NE(r.err.find("kept the unsaved changes of 1 track"), std::string::npos) << r.err;
  ASSERT_TRUE(fs::exists(autosave())) << r.err;
  EXPECT_EQ(keysOf(autosave()).size(), saved.size() + 1);
  EXPECT_EQ(keysOf(trackFile()), saved) << "an autosave goes beside the file, never over it";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EditorEnding,
    testing::Values(EndingCase{"hangup", Ending::Signal, SIGHUP, 129}, EndingCase{"interrupt", Ending::Signal, SIGINT, 130},
                    EndingCase{"quit", Ending::Signal, SIGQUIT, 131}, EndingCase{"user1", Ending::Signal, SIGUSR1, 138},
                    EndingCase{"brokenPipe", Ending::Signal, SIGPIPE, 141},
                    EndingCase{"alarm", Ending::Signal, SIGALRM, 142},
                    EndingCase{"terminate", Ending::Signal, SIGTERM, 143},
                    EndingCase{"windowDestroyed", Ending::WindowDestroyed, 0, 0},
                    EndingCase{"displayGone", Ending::DisplayGone, 0, 1}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });
