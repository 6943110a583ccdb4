// --render-scale: at 1 every pixel is as without it; below 1 the frame is the one a window
// of the smaller size draws, scaled up to fill the window.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  int at(int x, int y, int channel) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + channel]; }
};

Picture load(const std::string& file) {
  Picture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
  if (pixels == nullptr) return picture;
  picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace

TEST(RenderScale, AtOneEveryPixelIsAsWithoutIt) {
  ScratchFolder folder;
  // The script's frame (Scene1 in the television) and Scene2's particles.
  for (const std::vector<std::string>& shot : {std::vector<std::string>{"--screenshot", "8"},
                                               std::vector<std::string>{"--scene", "2", "--screenshot", "3"}}) {
    std::string bytes[2];
    for (const bool scaled : {false, true}) {
      std::vector<std::string> args = {"--window", "160x90"};
      if (scaled) args.insert(args.end(), {"--render-scale", "1"});
      args.insert(args.end(), shot.begin(), shot.end());
      args.push_back(folder.file("shot.png"));
      const ProgramResult r = runVorlund(args);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err.find("drawing at"), std::string::npos) << "nothing to say at the window's size";
      bytes[scaled] = fileBytes(folder.file("shot.png"));
    }
    ASSERT_FALSE(bytes[0].empty());
    EXPECT_EQ(bytes[1], bytes[0]) << shot[shot.size() - 1];
  }
}

TEST(RenderScale, BelowOneTheFrameOfTheSmallerSizeFillsTheWindow) {
  ScratchFolder folder;
  const ProgramResult scaled =
      runVorlund({"--window", "320x180", "--render-scale", "0.5", "--screenshot", "8", folder.file("scaled.png")});
  ASSERT_EQ(scaled.exitCode, 0) << scaled.err;
  EXPECT_NE(scaled.err.find("drawing at 50 % of the window's size, 160x90, scaled up to 320x180"), std::string::npos)
      << scaled.err;
  const ProgramResult small = runVorlund({"--window", "160x90", "--screenshot", "8", folder.file("small.png")});
  ASSERT_EQ(small.exitCode, 0) << small.err;

  const Picture up = load(folder.file("scaled.png"));
  const Picture down = load(folder.file("small.png"));
  ASSERT_EQ(up.width, 320) << "the picture has the window's size";
  ASSERT_EQ(up.height, 180);
  ASSERT_EQ(down.width, 160);
  // Each 2x2 block of the window shows the small frame's pixel, smoothed by the scaling.
  // Drawn into a corner only, or at the wrong place, the blocks are far off (about 30 levels).
  double difference = 0;
  double level = 0;
  for (int y = 0; y < down.height; ++y) {
    for (int x = 0; x < down.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int x2 = 2 * x, y2 = 2 * y;
        const double block =
            (up.at(x2, y2, c) + up.at(x2 + 1, y2, c) + up.at(x2, y2 + 1, c) + up.at(x2 + 1, y2 + 1, c)) / 4.0;
        difference += std::fabs(block - down.at(x, y, c));
        level += down.at(x, y, c);
      }
    }
  }
  const double samples = down.width * down.height * 3.0;
  EXPECT_GT(level / samples, 10) << "the frame is not black";
  EXPECT_LT(difference / samples, 8) << "mean difference per channel";
}

TEST(RenderScale, TheLiveRunReportsItsScale) {
  const ProgramResult r = runVorlund({"--window", "160x90", "--render-scale", "0.5", "--seconds", "1", "--stats"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(longest_gap_ms [\d.]+ render_scale 0\.5\n)"))) << r.out;
}
