// --data end to end: the live demo reads its tracks from the folder and follows a change;
// files that cannot be read and a logo beyond the drawing limits give way to the embedded
// copies, and reloading the largest logo allowed leaves the demo to SIGTERM.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "assets/sync_tracks.h"
#include "support/data_folder.h"
#include "support/hostile_drawings.h"
#include "support/hostile_files.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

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

// A folder's logo beyond the limits (which hung start-up for minutes, or aborted) gives way
// to the embedded one: one line, and the very picture a run without the folder draws.
TEST(DataFolderRun, ALogoBeyondTheLimitsGivesWayToTheEmbeddedOne) {
  ScratchFolder scratch;
  const std::vector<std::string> logoScene = {"--window", "64x36", "--scene", "2", "--screenshot", "1"};
  auto withArguments = [&](std::vector<std::string> extra, const std::string& png) {
    std::vector<std::string> arguments = logoScene;
    arguments.push_back(png);
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  };
  const std::string reference = scratch.file("embedded.png");
  const ProgramResult plain = runVorlund(withArguments({}, reference));
  ASSERT_EQ(plain.exitCode, 0) << plain.err;

  const std::vector<HostileDrawing> hostile = hostileDrawings();
  for (size_t i = 0; i < 4; ++i) {  // those of the issue: 8 x 8, 1 x 1, +-2^31, 200000 parts
    SCOPED_TRACE(hostile[i].what);
    const fs::path folder = scratch.path() / ("data" + std::to_string(i));
    fs::create_directories(folder / "drawings");
    std::ofstream(folder / "drawings" / "vorlund.smart", std::ios::binary)
        .write(reinterpret_cast<const char*>(hostile[i].bytes.data()), static_cast<std::streamsize>(hostile[i].bytes.size()));
    const std::string png = scratch.file("logo" + std::to_string(i) + ".png");
    const ProgramResult r = runVorlund(withArguments({"--data", folder.string()}, png));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find((folder / "drawings" / "vorlund.smart").string() + "\" refused: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(hostile[i].reason), std::string::npos) << r.err;
    EXPECT_EQ(fileBytes(png), fileBytes(reference)) << "the embedded logo's picture";
  }
}

// A reload of the largest logo allowed takes a moment, not minutes: SIGTERM sent while the
// demo reloads one still ends it at once, with its status.
TEST(DataFolderRun, SigtermEndsARunThatReloadsTheLargestLogo) {
  const fs::path folder = DataFolder::forThisTest("vorlund-data-sigterm");
  fs::remove_all(folder);
  fs::create_directories(folder / "drawings");
  const fs::path logo = folder / "drawings" / "vorlund.smart";
  const auto write = [&](const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(logo, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write(rawSmartFile(100, 100, {10, 10, 90, 90, -1, -1}));
  RunningProgram demo(VORLUND_BINARY, {"--data", folder.string(), "--window", "64x36", "--scene", "2", "--seconds", "120"},
                      {"SDL_AUDIODRIVER=dummy"});
  // Written again and again until the demo, however long it takes to start, has reloaded
  // one; the next one is under way when the signal comes.
  const auto reloaded = [&] { return demo.errorsSoFar().find("reloaded " + logo.string()) != std::string::npos; };
  unsigned seed = 1;
  for (int attempt = 0; demo.running() && !reloaded() && attempt < 120; ++attempt) {
    write(largestAllowedDrawing(seed++));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ASSERT_TRUE(reloaded()) << demo.errorsSoFar();
  write(largestAllowedDrawing(seed));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  demo.sendSignal(SIGTERM);
  ASSERT_TRUE(demo.waitForExit(30)) << "still running 30 s after SIGTERM";
  EXPECT_EQ(demo.result().exitCode, 143) << demo.result().err;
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
