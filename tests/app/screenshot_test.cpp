// --screenshot renders offline: the same file on every run, and a real picture.
// The shot is taken in the main part, where Scene1 is in front.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../audio/test_music.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

TEST(Screenshot, IsDeterministicAndNotBlack) {
  ScratchFolder folder;
  const std::string a = folder.file("shot_a.png");
  const std::string b = folder.file("shot_b.png");
  for (const std::string& file : {a, b}) {
    const ProgramResult r = runVorlund({"--window", "160x90", "--screenshot", "1.5", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  const std::string bytesA = fileBytes(a);
  ASSERT_FALSE(bytesA.empty());
  EXPECT_EQ(bytesA, fileBytes(b));

  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(a.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 90);
  int lit = 0;
  for (int i = 0; i < w * h * 3; ++i) lit += pixels[i] > 40 ? 1 : 0;
  stbi_image_free(pixels);
  EXPECT_GT(lit, 100) << "the frame is not black";
}

// One line naming the file and the reason, exit 1. /dev/full is written in place (no rename
// can replace a device), so its ENOSPC is what the write meets.
TEST(Screenshot, UnwritableFileIsAnError) {
  ScratchFolder folder;
  const struct {
    std::string file, reason;
  } cases[] = {
      {"/nonexistent/dir/x.png", "No such file or directory"},
      {"/dev/full", "No space left on device"},
      {folder.file(""), "Is a directory"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = runVorlund({"--window", "64x48", "--screenshot", "0", c.file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "vorlund: cannot write the screenshot " + c.file + ": " + c.reason + "\n");
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Offline runs past the end of a soundtrack shorter than row 120: the music starts over
// and the screenshot is still taken. A clock that stands still after the wrap would spin
// for ever, so the run has a time limit.
TEST(Screenshot, PastTheEndOfShortMusic) {
  const struct {
    double musicSeconds;
    std::string shotAt;
  } cases[] = {{1.0, "3"}, {2.5, "6"}, {5.0, "6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.musicSeconds) + " s of music, shot at " + c.shotAt);
    ScratchFolder folder;
    ASSERT_TRUE(test_music::writeVorbis(folder.file("Musik.ogg"), std::lround(c.musicSeconds * 44100),
                                        test_music::sine(110.0, 0.5)));
    const std::string shot = folder.file("shot.png");
    RunningProgram program(VORLUND_BINARY,
                           {"--data", folder.file(""), "--window", "64x36", "--screenshot", c.shotAt, shot});
    ASSERT_TRUE(program.waitForExit(120)) << "still running after two minutes";
    const ProgramResult& r = program.result();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("restarts from its beginning"), std::string::npos) << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    EXPECT_NE(pixels, nullptr);
    stbi_image_free(pixels);
    EXPECT_EQ(w, 64);
  }
}

// Snapshots on disk: a later screenshot starts from those an earlier one left, and its
// picture is that of a run from frame 0; a damaged snapshot file is passed over.
TEST(Screenshot, StartsFromTheSnapshotsAnEarlierOneLeftWithTheSamePicture) {
  ScratchFolder folder;
  const std::string cache = "VORLUND_CACHE=" + folder.file("cache");
  auto shoot = [&](const std::string& seconds, const std::string& file, const std::string& cacheSetting) {
    const ProgramResult r = runVorlund({"--window", "96x54", "--screenshot", seconds, folder.file(file)}, {cacheSetting});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.err;
  };
  EXPECT_EQ(shoot("12", "early.png", cache).find("from a snapshot"), std::string::npos) << "nothing to start from yet";
  int snapshots = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.file("cache"))) {
    snapshots += entry.path().extension() == ".snapshot" ? 1 : 0;
  }
  ASSERT_GT(snapshots, 0);

  const std::string fromSnapshot = shoot("14", "later.png", cache);
  EXPECT_NE(fromSnapshot.find("from a snapshot"), std::string::npos) << fromSnapshot;
  shoot("14", "straight.png", "VORLUND_CACHE=off");
  EXPECT_TRUE(fileBytes(folder.file("later.png")) == fileBytes(folder.file("straight.png")));

  // Every snapshot cut short: each is passed over, and the run goes from frame 0.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.file("cache"))) {
    if (entry.path().extension() == ".snapshot") std::filesystem::resize_file(entry.path(), 100);
  }
  EXPECT_EQ(shoot("14", "damaged.png", cache).find("from a snapshot"), std::string::npos);
  EXPECT_TRUE(fileBytes(folder.file("damaged.png")) == fileBytes(folder.file("straight.png")));
}
