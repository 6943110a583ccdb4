// The shortcuts of the frame (the same scene drawn once, an opaque picture copied rather
// than blended, only the ring's pixels shaded, figures at alpha 0 left out, no waits for
// the GPU, no swaps of the hidden window) must keep every pixel: the same screenshots with and without them
// (VORLUND_PLAIN=1), byte for byte, at moments that exercise each of them.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

// Pixels that differ clearly from the top-left one: a frame that shows something.
int pixelsUnlikeTheCorner(const std::string& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 3);
  if (pixels == nullptr) return -1;
  int count = 0;
  for (int i = 1; i < w * h; ++i) {
    int difference = 0;
    for (int c = 0; c < 3; ++c) difference += std::abs(pixels[3 * i + c] - pixels[c]);
    count += difference > 60 ? 1 : 0;
  }
  stbi_image_free(pixels);
  return count;
}

struct Moment {
  const char* name;
  std::vector<std::string> arguments;  // before --screenshot
  const char* seconds;
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

class PlainPath : public ::testing::TestWithParam<Moment> {};

}  // namespace

TEST_P(PlainPath, ShortcutsKeepEveryPixel) {
  const Moment& moment = GetParam();
  ScratchFolder folder;
  std::string files[2];
  const char* settings[2] = {"VORLUND_PLAIN=1", "VORLUND_PLAIN=0"};
  for (int way = 0; way < 2; ++way) {
    files[way] = folder.file(std::to_string(way) + ".png");
    std::vector<std::string> arguments = {"--window", "320x180"};
    arguments.insert(arguments.end(), moment.arguments.begin(), moment.arguments.end());
    arguments.insert(arguments.end(), {"--screenshot", moment.seconds, files[way]});
    const ProgramResult r = runVorlund(arguments, {settings[way]});
    ASSERT_EQ(r.exitCode, 0) << settings[way] << ": " << r.err;
  }
  const std::string plain = fileBytes(files[0]);
  ASSERT_FALSE(plain.empty());
  EXPECT_TRUE(plain == fileBytes(files[1])) << "the frame differs with the shortcuts at " << moment.seconds << " s";
  EXPECT_GT(pixelsUnlikeTheCorner(files[0]), 300) << "the frame shows nothing";
}

// 2 s: the intro, robot and bubble still at alpha 0; 20 s: the main part, Scene1 in both
// targets and alone through the plain transition; 152 s: the intro animation again, with
// the robot gone; 154 s: the cross-fade back; and two scenes alone.
INSTANTIATE_TEST_SUITE_P(Moments, PlainPath,
                         ::testing::Values(Moment{"intro", {}, "2"}, Moment{"mainPart", {}, "20"},
                                           Moment{"break", {}, "152"}, Moment{"crossFade", {}, "154"},
                                           Moment{"scene2", {"--scene", "2"}, "4"},
                                           Moment{"scene5", {"--scene", "5"}, "4"}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });
