// The capture's progress: redrawn in place on a terminal, plain lines every 5 % in a log.
#include "capture/capture_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The progress of `total` frames taking 1/50 s each, or as `estimate` says it will.
std::string printed(bool terminal, int total, const TimeLeftEstimate* estimate = nullptr) {
  std::FILE* out = std::tmpfile();
  CaptureProgress progress(estimate != nullptr ? *estimate : TimeLeftEstimate(total), terminal, out);
  for (int done = 1; done <= total; ++done) progress.update(done, done / 50.0);
  progress.finish();
  std::string text(static_cast<size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  return text;
}

size_t count(const std::string& text, char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

}  // namespace

TEST(CaptureProgress, LogGetsALineEveryFivePercent) {
  const std::string text = printed(false, 1000);
  EXPECT_EQ(count(text, '\n'), 20u) << text;
  EXPECT_EQ(count(text, '\r'), 0u);
  EXPECT_NE(text.find("capture   5%  50/1000 frames  50.0 fps  0:19 left\n"), std::string::npos) << text;
  EXPECT_NE(text.find("capture 100%  1000/1000 frames  50.0 fps  0:00 left\n"), std::string::npos) << text;
}

// The time left is the estimate's, not the mean pace's: 500 frames still to draw at 1/25 s
// each take 20 s, though the first ran at 50 a second.
TEST(CaptureProgress, TimeLeftIsTheEstimates) {
  std::vector<int> kinds(1000, 0);
  std::fill(kinds.begin() + 500, kinds.end(), 1);
  std::vector<double> drawSeconds(1000, 0.02);
  std::fill(drawSeconds.begin() + 500, drawSeconds.end(), 0.04);
  const TimeLeftEstimate estimate(kinds, drawSeconds);
  const std::string text = printed(false, 1000, &estimate);
  EXPECT_NE(text.find("capture  50%  500/1000 frames  50.0 fps  0:20 left\n"), std::string::npos) << text;
}

TEST(CaptureProgress, TerminalLineIsRedrawnInPlaceAndEndedOnce) {
  // 1000 frames at 50 per second: 20 s, redrawn at most four times a second, plus the last.
  const std::string text = printed(true, 1000);
  EXPECT_EQ(count(text, '\n'), 1u);
  EXPECT_GE(count(text, '\r'), 70u);
  EXPECT_LE(count(text, '\r'), 82u);
  EXPECT_NE(text.find("\rcapture 100%  1000/1000 frames"), std::string::npos);
}

TEST(CaptureProgress, TimeLeftGrowsToHours) {
  EXPECT_EQ(CaptureProgress::line(0, 100, 0, -1), "capture   0%  0/100 frames  0.0 fps  ? left");
  EXPECT_EQ(CaptureProgress::line(1, 10000, 1, 9999), "capture   0%  1/10000 frames  1.0 fps  2:46:39 left");
}
