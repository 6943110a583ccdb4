// The shortcuts of the frame (the same scene drawn once, an opaque picture copied rather
// than blended, only the ring's pixels shaded, figures at alpha 0 left out, no waits for
// the GPU, no swaps of the hidden window) must keep every pixel: the same screenshots with
// and without them (VORLUND_PLAIN=1), byte for byte, at moments that exercise each of them,
// in windows of several shapes, in both cuts, and with content edited in a --data folder.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "assets/track_file.h"
#include "support/data_folder.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"
#include "support/shader_edits.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
};

Picture load(const std::string& file) {
  Picture picture;
  int n = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &n, 3);
  if (pixels == nullptr) return picture;
  picture.rgb.assign(pixels, pixels + 3 * picture.width * picture.height);
  stbi_image_free(pixels);
  return picture;
}

// Pixels that `is` picks.
int count(const Picture& picture, const std::function<bool(int r, int g, int b)>& is) {
  int n = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned char* p = picture.at(x, y);
      n += is(p[0], p[1], p[2]) ? 1 : 0;
    }
  }
  return n;
}

// Pixels that differ clearly from the top-left one: a frame that shows something.
int pixelsUnlikeTheCorner(const Picture& picture) {
  const unsigned char* corner = picture.at(0, 0);
  return count(picture, [corner](int r, int g, int b) {
    return std::abs(r - corner[0]) + std::abs(g - corner[1]) + std::abs(b - corner[2]) > 60;
  });
}

// What an edit puts on screen, so that a test of it cannot pass on a frame that ignores it.
struct Shows {
  const char* what;
  std::function<bool(int r, int g, int b)> is;
  int atLeast;
};

struct Moment {
  const char* name;
  const char* size;
  std::vector<std::string> arguments;  // before --screenshot
  const char* seconds;
  std::vector<const ShaderEdit*> edits = {};  // into a --data folder
  float timeSpeed = 0;                        // when not 0: a TimeSpeed track of that value
  std::shared_ptr<Shows> shows = nullptr;
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

class PlainPath : public ::testing::TestWithParam<Moment> {};

}  // namespace

TEST_P(PlainPath, ShortcutsKeepEveryPixel) {
  const Moment& moment = GetParam();
  std::vector<std::string> arguments = {"--window", moment.size};
  arguments.insert(arguments.end(), moment.arguments.begin(), moment.arguments.end());
  std::unique_ptr<DataFolder> folder;
  if (!moment.edits.empty() || moment.timeSpeed != 0) {
    folder = std::make_unique<DataFolder>(std::string("vorlund-plain-") + moment.name);
    for (const ShaderEdit* edit : moment.edits) folder->write(edit->file, editedShaderText(*edit));
    if (moment.timeSpeed != 0) folder->write("tracks/sync_TimeSpeed.track", encodeTrackFile({{0, moment.timeSpeed, 0}}));
    arguments.insert(arguments.end(), {"--data", folder->path().string()});
  }

  ScratchFolder scratch;
  std::string files[2];
  const char* settings[2] = {"VORLUND_PLAIN=1", "VORLUND_PLAIN=0"};
  // Side by side: each draws every frame up to its moment.
  std::unique_ptr<RunningProgram> runs[2];
  for (int way = 0; way < 2; ++way) {
    files[way] = scratch.file(std::to_string(way) + ".png");
    std::vector<std::string> shot = arguments;
    shot.insert(shot.end(), {"--screenshot", moment.seconds, files[way]});
    runs[way] = std::make_unique<RunningProgram>(VORLUND_BINARY, shot, std::vector<std::string>{settings[way]});
  }
  for (int way = 0; way < 2; ++way) {
    runs[way]->waitForExit();
    ASSERT_EQ(runs[way]->result().exitCode, 0) << settings[way] << ": " << runs[way]->result().err;
  }
  const std::string plain = fileBytes(files[0]);
  ASSERT_FALSE(plain.empty());
  EXPECT_TRUE(plain == fileBytes(files[1])) << "the frame differs with the shortcuts at " << moment.seconds << " s";
  const Picture picture = load(files[0]);
  EXPECT_GT(pixelsUnlikeTheCorner(picture), 300) << "the frame shows nothing";
  if (moment.shows) {
    EXPECT_GE(count(picture, moment.shows->is), moment.shows->atLeast) << "the frame shows no " << moment.shows->what;
  }
}

// The demo as shipped. 2 s: the intro, robot and bubble still at alpha 0; 20 s: the main
// part, Scene1 in both targets and alone through the plain transition; 152 s: the intro
// animation again, with the robot gone; 154 s: the cross-fade back; and two scenes alone.
INSTANTIATE_TEST_SUITE_P(Moments, PlainPath,
                         ::testing::Values(Moment{"intro", "320x180", {}, "2"},
                                           Moment{"mainPart", "320x180", {}, "20"},
                                           Moment{"break", "320x180", {}, "152"},
                                           Moment{"crossFade", "320x180", {}, "154"},
                                           Moment{"scene2", "320x180", {"--scene", "2"}, "4"},
                                           Moment{"scene5", "320x180", {"--scene", "5"}, "4"}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// Windows whose sizes are odd, tall or wide: the ring's box, the copies and the targets
// follow the shape.
INSTANTIATE_TEST_SUITE_P(Shapes, PlainPath,
                         ::testing::Values(Moment{"odd", "333x187", {}, "20"}, Moment{"tall", "187x333", {}, "20"},
                                           Moment{"wide", "1000x300", {}, "20"}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// The extended cut: the slide from Scene1 to Scene2 over the fill (rows 368-384) and the
// fade from Scene2 to Scene4 (rows 576-640), each about half way.
INSTANTIATE_TEST_SUITE_P(ExtendedCut, PlainPath,
                         ::testing::Values(Moment{"slide", "320x180", {"--cut", "extended"}, "30.3"},
                                           Moment{"fade", "320x180", {"--cut", "extended"}, "49"}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// Content a demo maker edited (--data): each edit breaks what one shortcut assumed, and
// shows on screen. A TimeSpeed of 5e6 takes Scene1 to scene times near 1e7 by 2 s, past the
// reach of its pixel box; one of 5e4 to about 1e5, within it.
INSTANTIATE_TEST_SUITE_P(
    EditedContent, PlainPath,
    ::testing::Values(
        Moment{"ringBackground", "320x180", {}, "20", {&ringBackgroundEdit}, 0,
               std::make_shared<Shows>(Shows{"green background",
                                             [](int r, int g, int b) {
                                               return std::abs(r - 26) < 3 && std::abs(g - 77) < 3 &&
                                                      std::abs(b - 51) < 3;
                                             },
                                             320 * 180 / 2})},
        Moment{"translucentRing", "320x180", {}, "20", {&translucentRingEdit}},
        Moment{"tintedPlainTransition", "320x180", {}, "20", {&tintedPlainTransitionEdit}, 0,
               std::make_shared<Shows>(Shows{"tinted ring",
                                             [](int r, int g, int b) { return r > 60 && g < 40 && b > 20 && b < r; },
                                             100})},
        Moment{"opaqueFigures", "320x180", {}, "2", {&opaqueFiguresEdit}, 0,
               std::make_shared<Shows>(Shows{"robot at alpha 0",
                                             [](int r, int g, int b) {
                                               return r > 150 && b > 150 && g > 60 && g < 200;
                                             },
                                             30})},
        Moment{"longSceneTime", "640x360", {"--scene", "1"}, "2", {}, 5e6f},
        Moment{"longSceneTimeInTheBox", "320x180", {"--scene", "1"}, "2", {}, 5e4f}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });
