// --data end to end: the live demo reads its tracks from the folder and follows a change.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "assets/sync_tracks.h"
#include "support/data_folder.h"
#include "support/hostile_files.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

TEST(DataFolderRun, AChangedPrimarySceneTrackIsTakenWithoutARestart) {
  const fs::path folder = DataFolder::forThisTest("vorlund-data-run");
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(VORLUND_SOURCE_DIR) / "data" / "tracks", folder / "tracks", fs::copy_options::recursive);
  RunningProgram demo(VORLUND_BINARY, {"--data", folder.string(), "--window", "64x48", "--seconds", "6"});

  // A scene from row 0 on, another at each write: written again and again, so that changes
  // land after the demo has started looking, however long it takes to start.
  const fs::path file = folder / "tracks" / "sync_primaryScene.track";
  for (int write = 0; demo.running() && write < 120; ++write) {
    const std::vector<std::uint8_t> bytes = encodeTrackFile({{0, static_cast<float>(write), 0}});
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ASSERT_TRUE(demo.waitForExit(60));
  EXPECT_EQ(demo.result().exitCode, 0) << demo.result().err;
  EXPECT_NE(demo.result().err.find("vorlund: reloaded " + file.string() + " (1 key)"), std::string::npos)
      << demo.result().err;
  fs::remove_all(folder);
}

// A data folder whose files cannot be read: each gives one line, the program's own copy
// serves in its place, and the demo runs to its end.
TEST(DataFolderRun, FilesThatCannotBeReadAreNamedAndTheDemoRunsOnTheEmbeddedCopies) {
  const fs::path folder = DataFolder::forThisTest("vorlund-data-unreadable");
  fs::remove_all(folder);
  const fs::path shader = folder / "shaders/straight.vert";
  const fs::path track = folder / "tracks/sync_primaryScene.track";
  const fs::path drawing = folder / "drawings/overlay/jaw.smart";
  const fs::path music = folder / "Musik.ogg";
  placeHostileFile(shader, HostileFile::ReadError, DataFileKind::Shader);
  placeHostileFile(track, HostileFile::Fifo, DataFileKind::Track);
  placeHostileFile(drawing, HostileFile::EndlessDevice, DataFileKind::Drawing);
  placeHostileFile(music, HostileFile::Fifo, DataFileKind::Other);
  RunningProgram demo(VORLUND_BINARY, {"--data", folder.string(), "--window", "160x90", "--seconds", "3"});
  ASSERT_TRUE(demo.waitForExit(90)) << "it hung";
  const std::string& err = demo.result().err;
  EXPECT_EQ(demo.result().exitCode, 0) << err;
  for (const std::string& line : {
           "vorlund: cannot read " + shader.string() + ": Input/output error; using the embedded copy\n",
           "vorlund: cannot read " + track.string() + ": a FIFO, not a regular file; using the embedded copy\n",
           "vorlund: cannot read " + drawing.string() + ": a character device, not a regular file; using the embedded copy\n",
           "vorlund: cannot read " + music.string() + ": a FIFO, not a regular file; using ",
       }) {
    const std::size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\nin:\n" << err;
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "said twice: " << line;
  }
  fs::remove_all(folder);
}

// The editor's start on a folder whose autosaves cannot serve: it neither hangs on a FIFO
// nor ends on a directory; each is moved aside and named.
TEST(DataFolderRun, TheEditorMovesAsideAutosavesThatCannotBeRead) {
  const fs::path folder = DataFolder::forThisTest("vorlund-data-autosaves");
  fs::remove_all(folder);
  const fs::path fifo = folder / "tracks/sync_primaryScene.track.autosave";
  const fs::path directory = folder / "tracks/sync_TimeSpeed.track.autosave";
  placeHostileFile(fifo, HostileFile::Fifo, DataFileKind::Track);
  placeHostileFile(directory, HostileFile::Directory, DataFileKind::Track);
  RunningProgram editor(VORLUND_BINARY, {"--data", folder.string(), "--edit", "--window", "320x180", "--screenshot",
                                         "0.5", (folder / "shot.png").string()});
  ASSERT_TRUE(editor.waitForExit(120)) << "it hung";
  const std::string& err = editor.result().err;
  EXPECT_EQ(editor.result().exitCode, 0) << err;
  EXPECT_NE(err.find("vorlund: the autosave " + fifo.string() + " cannot be read: a FIFO, not a regular file; moved it aside to " +
                     fifo.string() + ".broken-1, primaryScene keeps its keys\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("vorlund: the autosave " + directory.string() +
                     " cannot be read: a directory, not a regular file; moved it aside to " + directory.string() +
                     ".broken-1, TimeSpeed keeps its keys\n"),
            std::string::npos)
      << err;
  EXPECT_TRUE(fs::is_fifo(fifo.string() + ".broken-1"));
  EXPECT_TRUE(fs::is_directory(directory.string() + ".broken-1"));
  fs::remove_all(folder);
}
