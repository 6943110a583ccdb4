// --data end to end: the live demo reads its tracks from the folder and follows a change.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "assets/sync_tracks.h"
#include "support/data_folder.h"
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
