// Saving and loading the editor's tracks: the round trip, writes that a crash cannot
// leave half done, and autosaves that bring unsaved changes back.
#include "editor/track_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "editor/atomic_file.h"
#include "support/data_folder.h"
#include "support/hang_guard.h"
#include "support/hostile_files.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class TrackFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder and starts with it empty, and TearDown removes it again.
    root = DataFolder::forThisTest("vorlund-track-folder");
    std::filesystem::remove_all(root);
    scene = {"primaryScene", {{0, 5, 0}, {96, 0, 0}}};
    bend = {"s3_bend", {{0, 1, 0}}};
    edits = std::make_unique<TrackEdits>(std::map<std::string, SyncTrack*>{{scene.name, &scene}, {bend.name, &bend}});
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // Each track is stored at tracks/extended/sync_<name>.track under root. A new TrackFolder is
  // built for every call, so only the files carry anything from one call to the next.
  TrackFolder folder() const {
    return TrackFolder(root, [](const std::string& name) { return std::filesystem::path("tracks/extended") / ("sync_" + name + ".track"); });
  }

  std::filesystem::path root;
  SyncTrack scene;
  SyncTrack bend;
  std::unique_ptr<TrackEdits> edits;
};

}  // namespace

TEST_F(TrackFolderTest, SavedTracksLoadBackKeyForKey) {
  edits->setKey("primaryScene", {400, 2.5f, 3});
  std::string message;
  // Save writes both tracks, reports the count and the folder, and marks the edits as saved.
  ASSERT_TRUE(folder().save(*edits, message)) << message;
  EXPECT_EQ(message, "saved 2 tracks to " + root.string());
  EXPECT_FALSE(edits->hasUnsaved());
  // The file on disk must be exactly the encoding of the track's keys, including the key just
  // added at row 400.
  EXPECT_EQ(fileBytes(root / "tracks/extended/sync_primaryScene.track"), encodeTrackFile(scene.keys));
  // Once the save has finished, no temporary file remains next to the saved one.
  EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(root / "tracks/extended/sync_primaryScene.track")));

  const std::vector<SyncKey> saved = scene.keys;
  edits->deleteKey("primaryScene", 400);
  edits->setKey("s3_bend", {10, 0, 0});
  // Both files are read back, which takes back the delete and the new s3_bend key, and the tracks
  // count as saved again.
  EXPECT_EQ(folder().load(*edits, message), 2);
  EXPECT_EQ(scene.keys, saved);
  EXPECT_EQ(bend.keys, (std::vector<SyncKey>{{0, 1, 0}}));
  EXPECT_FALSE(edits->hasUnsaved());
  // Undoing the load restores the state just before it, when s3_bend had its extra key at row 10,
  // hence two keys.
  ASSERT_TRUE(edits->undo()) << "a load is a step of undo";
  EXPECT_EQ(bend.keys.size(), 2u);
}

TEST_F(TrackFolderTest, LoadLeavesOutMissingAndBrokenFilesAndSaysWhatIsWrong) {
  std::string message;
  ASSERT_TRUE(folder().save(*edits, message));
  // s3_bend's file is cut down to a single byte, which the expected message reports as too short.
  std::ofstream(root / "tracks/extended/sync_s3_bend.track", std::ios::binary) << "\x07";
  std::filesystem::remove(root / "tracks/extended/sync_primaryScene.track");
  // Neither track loads, because one file is missing and the other is broken. Each problem is
  // named after the count, and s3_bend keeps the keys it had.
  EXPECT_EQ(folder().load(*edits, message), 0);
  EXPECT_EQ(message, "loaded 0 tracks from " + root.string() +
                         "; no file for primaryScene; left out s3_bend, whose file has 1 byte, too few for its key count");
  EXPECT_EQ(bend.keys, (std::vector<SyncKey>{{0, 1, 0}}));
}

// Load takes nothing from a file that cannot serve, at once: a FIFO does not hang it, a
// directory or a device does not end the program.
TEST_F(TrackFolderTest, LoadRefusesWhatIsNoTrackFileAtOnce) {
  HangGuard guard(60);
  std::string message;
  ASSERT_TRUE(folder().save(*edits, message));
  const std::vector<SyncKey> kept = scene.keys;
  const std::filesystem::path file = root / "tracks/extended/sync_primaryScene.track";
  // Each kind of bad file takes the place of the primaryScene file in turn, while the s3_bend file
  // stays valid throughout.
  for (const HostileFile hostile : {HostileFile::ReadError, HostileFile::Fifo, HostileFile::Directory,
                                    HostileFile::EndlessDevice, HostileFile::Oversize}) {
    SCOPED_TRACE(hostileFileName(hostile));
    placeHostileFile(file, hostile, DataFileKind::Track);
    // s3_bend still loads, so the count is 1 and the message uses the singular "track".
    EXPECT_EQ(folder().load(*edits, message), 1) << "the other track still loads";
    EXPECT_EQ(message, "loaded 1 track from " + root.string() + "; left out primaryScene, whose file cannot be read: " +
                           hostileFileReason(hostile, DataFileKind::Track));
    // primaryScene keeps its keys in every case.
    EXPECT_EQ(scene.keys, kept);
  }
}

// A child process rewrites the file in an endless loop, and the parent kills it at a different
// moment on each of five attempts. Whatever remains must be one whole version.
TEST_F(TrackFolderTest, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
  const std::filesystem::path path = root / "big.track";
  // The two contents differ both in byte value and in size (4 MiB against 3 MiB), so a mix of them
  // or a cut-off file would show.
  const std::vector<std::uint8_t> a(4 << 20, 0xAA);
  const std::vector<std::uint8_t> b(3 << 20, 0xBB);
  std::string error;
  ASSERT_TRUE(writeFileAtomically(path, a, error)) << error;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop and ends only through the parent's SIGKILL, so it never
    // returns into the test framework. As i counts up it writes b, a, b, a and so on.
    if (child == 0) {
      std::string childError;
      for (int i = 0;; ++i) writeFileAtomically(path, i % 2 ? a : b, childError);
    }
    // Waits 20, 35, 50, 65 and 80 ms on the five attempts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * attempt));
    kill(child, SIGKILL);
    // Reaping the child ensures it has stopped before the file is read.
    waitpid(child, nullptr, 0);
    const auto now = fileBytes(path);
    EXPECT_TRUE(now == a || now == b) << "a file of " << now.size() << " bytes after the kill";
  }
  ASSERT_TRUE(writeFileAtomically(path, b, error)) << "a leftover temporary file is no obstacle";
  EXPECT_EQ(fileBytes(path), b);
}

TEST_F(TrackFolderTest, AutosavesKeepUnsavedChangesUntilTheNextSave) {
  std::string message;
  ASSERT_TRUE(folder().save(*edits, message));
  edits->setKey("primaryScene", {400, 2, 0});
  // Autosave writes a file only for tracks that differ from the last save, which here is
  // primaryScene alone.
  ASSERT_TRUE(folder().autosave(*edits, message)) << message;
  EXPECT_TRUE(std::filesystem::exists(folder().autosaveOf("primaryScene")));
  EXPECT_FALSE(std::filesystem::exists(folder().autosaveOf("s3_bend"))) << "only what is unsaved";
  const std::vector<SyncKey> edited = scene.keys;

  // The next editor on the folder starts from the saved files.
  SyncTrack freshScene{"primaryScene", {{0, 5, 0}, {96, 0, 0}}};
  // bend has not changed since the save, so a copy of it matches its file.
  SyncTrack freshBend = bend;
  TrackEdits next(std::map<std::string, SyncTrack*>{{"primaryScene", &freshScene}, {"s3_bend", &freshBend}});
  std::vector<std::string> problems;
  // One autosave is found and taken. The fresh primaryScene gets the edited keys and counts as
  // unsaved, because they differ from its saved file.
  EXPECT_EQ(folder().restoreAutosaves(next, problems), 1);
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(freshScene.keys, edited);
  EXPECT_EQ(next.unsavedTracks(), std::vector<std::string>{"primaryScene"});

  // Saving from the new editor makes the autosave old, so it is removed.
  ASSERT_TRUE(folder().save(next, message));
  EXPECT_FALSE(std::filesystem::exists(folder().autosaveOf("primaryScene"))) << "a save makes it old";
}

// Load gives up the unsaved changes of the tracks it reads: their autosaves go, so the next
// editor on the folder does not take them back. A track whose file is missing keeps its
// changes, and its autosave.
TEST_F(TrackFolderTest, LoadRemovesTheAutosavesItMakesOld) {
  std::string message;
  ASSERT_TRUE(folder().save(*edits, message));
  // With s3_bend's file gone, the load has nothing to read for that track.
  std::filesystem::remove(root / "tracks/extended/sync_s3_bend.track");
  edits->setKey("primaryScene", {400, 2, 0});
  edits->setKey("s3_bend", {10, 0, 0});
  ASSERT_TRUE(folder().autosave(*edits, message)) << message;
  ASSERT_TRUE(std::filesystem::exists(folder().autosaveOf("primaryScene")));
  ASSERT_TRUE(std::filesystem::exists(folder().autosaveOf("s3_bend")));

  // Only primaryScene has a file, so the load returns 1 and replaces its edited keys with the
  // file's keys.
  EXPECT_EQ(folder().load(*edits, message), 1);
  EXPECT_FALSE(std::filesystem::exists(folder().autosaveOf("primaryScene"))) << "it holds what its file holds";
  EXPECT_TRUE(std::filesystem::exists(folder().autosaveOf("s3_bend"))) << "no file was read for it";

  SyncTrack freshScene{"primaryScene", {{0, 5, 0}, {96, 0, 0}}};
  SyncTrack freshBend{"s3_bend", {{0, 1, 0}}};
  TrackEdits next(std::map<std::string, SyncTrack*>{{"primaryScene", &freshScene}, {"s3_bend", &freshBend}});
  std::vector<std::string> problems;
  // Only the s3_bend autosave remains, so the new editor restores that one alone.
  EXPECT_EQ(folder().restoreAutosaves(next, problems), 1);
  EXPECT_EQ(next.unsavedTracks(), std::vector<std::string>{"s3_bend"}) << "the load's changes were not taken back";
}

// An autosave that cannot be read or is broken is moved aside and named, never taken and
// never removed by the next save.
TEST_F(TrackFolderTest, ABrokenOrUnreadableAutosaveIsMovedAsideAndSurvivesTheNextSave) {
  HangGuard guard(60);
  std::string message;
  ASSERT_TRUE(folder().save(*edits, message));
  const std::vector<SyncKey> saved = scene.keys;
  const std::filesystem::path autosave = folder().autosaveOf("primaryScene");
  struct Case {
    std::string name;
    std::function<void()> place;
    std::string problem;
  };
  std::vector<Case> cases;
  // There is one case for each kind of bad file except Missing, which would leave no autosave to
  // restore.
  for (const HostileFile hostile : allHostileFiles()) {
    if (hostile == HostileFile::Missing) continue;
    // An empty reason is reported as "is empty", and any other reason as "cannot be read:"
    // followed by the reason.
    const std::string reason = hostileFileReason(hostile, DataFileKind::Track);
    // Captures by copy, because this iteration's hostile value is gone by the time the lambda
    // runs.
    cases.push_back({hostileFileName(hostile), [=] { placeHostileFile(autosave, hostile, DataFileKind::Track); },
                     reason.empty() ? "is empty" : "cannot be read: " + reason});
  }
  // A five-byte file that the expected problem describes as announcing 2 keys with bytes for none.
  cases.push_back({"a cut-off file", [&] { writeFileAtomically(autosave, std::vector<std::uint8_t>{2, 0, 0, 0, 1}, message); },
                   "says it holds 2 keys but has bytes for 0"});

  // n numbers the moved-aside files from 1 across all cases: the first goes to .broken-1, the
  // second to .broken-2, and so on.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.place();
    std::vector<std::string> problems;
    EXPECT_EQ(folder().restoreAutosaves(*edits, problems), 0);
    // The ++n here gives this case its number before the check below uses it.
    const std::filesystem::path aside = autosave.string() + ".broken-" + std::to_string(++n);
    ASSERT_EQ(problems, std::vector<std::string>{"the autosave " + autosave.string() + " " + c.problem +
                                                 "; moved it aside to " + aside.string() + ", primaryScene keeps its keys"});
    EXPECT_EQ(scene.keys, saved);
    // symlink_status does not follow links, so an entry that is a symlink still counts as present
    // even when its target does not exist.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(autosave)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
  }
  // A real change, so the save has something to write. The moved-aside files are not among the
  // autosaves it makes old.
  edits->setKey("primaryScene", {400, 2, 0});
  ASSERT_TRUE(folder().save(*edits, message)) << message;
  for (int i = 1; i <= n; ++i) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(autosave.string() + ".broken-" + std::to_string(i))))
        << "a save removes only the autosave it makes old";
  }
}
