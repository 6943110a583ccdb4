// Screenshots of the demo as shipped at chosen moments: what the tracks put on screen
// there, checked with pixel probes (no stored images).
#include <gtest/gtest.h>

#include <stb_image.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

constexpr int width = 320;
constexpr int height = 180;

struct Counts {
  int yellow = 0;  // the intro animation (1, 1, 0)
  int pink = 0;    // the robot (1, 0.6, 1)
  int purple = 0;  // the square ring (0.6, 0.1, 1) darkened by distance
};

// The screenshots of the moments the test looks at, taken side by side: each draws every
// frame from the start.
class Screenshots {
 public:
  explicit Screenshots(const std::vector<double>& moments) {
    std::vector<std::unique_ptr<RunningProgram>> runs;
    for (double seconds : moments) {
      files_[seconds] = folder_.file("script-" + std::to_string(seconds) + ".png");
      runs.push_back(std::make_unique<RunningProgram>(
          VORLUND_BINARY, std::vector<std::string>{"--window", std::to_string(width) + "x" + std::to_string(height),
                                                   "--screenshot", std::to_string(seconds), files_[seconds]}));
    }
    for (auto& run : runs) {
      run->waitForExit();
      EXPECT_EQ(run->result().exitCode, 0) << run->result().err;
    }
  }
  const std::string& file(double seconds) { return files_[seconds]; }

 private:
  ScratchFolder folder_;
  std::map<double, std::string> files_;
};

// Colour classes in a region of the screenshot at `seconds` (x0..x1, y0..y1, top-left origin).
Counts shoot(Screenshots& shots, double seconds, int x0, int y0, int x1, int y1) {
  const std::string& file = shots.file(seconds);
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 3);
  Counts c;
  if (p == nullptr) {
    ADD_FAILURE() << "no screenshot at " << seconds;
    return c;
  }
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const unsigned char* px = p + (static_cast<size_t>(y) * w + x) * 3;
      const int r8 = px[0], g8 = px[1], b8 = px[2];
      if (r8 > 150 && g8 > 150 && b8 < 60) ++c.yellow;
      if (r8 > 150 && b8 > 150 && g8 > 60 && g8 < 200) ++c.pink;
      if (b8 > 120 && r8 > 50 && r8 < b8 - 40 && g8 < 60) ++c.purple;
    }
  }
  stbi_image_free(p);
  return c;
}

// The robot stands in the lower right corner; the ring sits in the middle.
Counts robotCorner(Screenshots& shots, double seconds) { return shoot(shots, seconds, 250, 90, 320, 180); }
Counts middle(Screenshots& shots, double seconds) { return shoot(shots, seconds, 100, 40, 220, 140); }

}  // namespace

TEST(DemoScript, IntroThenRingWithTheRobotThenTheBreak) {
  Screenshots shots({2.0, 20.0, 151.0, 158.5});
  // Row 24: the intro animation plays in yellow, the robot has not come yet.
  const Counts intro = shoot(shots, 2.0, 0, 0, width, height);
  EXPECT_GT(intro.yellow, 200);
  EXPECT_EQ(intro.pink, 0);
  EXPECT_EQ(intro.purple, 0);

  // Row 248, text 2: the ring in the middle and the robot in its corner.
  EXPECT_GT(middle(shots, 20.0).purple, 50);
  EXPECT_GT(robotCorner(shots, 20.0).pink, 30);

  // Row 1872, the break: the intro again and the robot gone.
  const Counts pause = shoot(shots, 151.0, 0, 0, width, height);
  EXPECT_GT(pause.yellow, 100);
  EXPECT_EQ(pause.pink, 0);
  EXPECT_EQ(pause.purple, 0);

  // Just after the music restarts at row 120: the robot is back with its first text.
  EXPECT_GT(robotCorner(shots, 158.5).pink, 30);
}
