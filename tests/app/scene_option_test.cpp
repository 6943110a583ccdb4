// --scene K end to end: bad numbers stop before any window opens; a good one puts that
// scene in front of the frames the program renders.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <string>

#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

// Pixels of the screenshot that are clearly blue (Scene3's rings are yellow and blue;
// nothing else near the start of the demo is blue).
int bluePixels(const std::string& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 3);
  if (pixels == nullptr) return -1;
  int blue = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = pixels + 3 * i;
    blue += (p[2] > 150 && p[0] < 100 && p[1] < 100) ? 1 : 0;
  }
  stbi_image_free(pixels);
  return blue;
}

}  // namespace

TEST(SceneOption, BadSceneNumbersExitWithTwo) {
  ScratchFolder folder;
  for (const std::string bad : {"0", "9", "-2", "3.5", "x"}) {
    const ProgramResult r = runVorlund({"--scene", bad, "--screenshot", "0", folder.file("never.png")});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("--scene: " + bad), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  const ProgramResult missing = runVorlund({"--scene"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("--scene"), std::string::npos);
}

TEST(SceneOption, ScreenshotShowsTheChosenScene) {
  ScratchFolder folder;
  const std::string fixed = folder.file("scene3.png");
  const std::string tracks = folder.file("tracks.png");
  ProgramResult r = runVorlund({"--window", "160x90", "--scene", "3", "--screenshot", "1", fixed});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runVorlund({"--window", "160x90", "--screenshot", "1", tracks});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(bluePixels(fixed), 500) << "Scene3's blue rings fill the frame";
  EXPECT_LT(bluePixels(tracks), 20) << "the tracks show the intro animation then";
}
