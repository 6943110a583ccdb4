// Where the probe samples a span, and every frame's drawing time read off the samples.
#include "capture/draw_cost_profile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs of kinds: {kind, frames}, ...
std::vector<int> kindsOf(const std::vector<std::pair<int, int>>& runs) {
  std::vector<int> kinds;
  for (const auto& [kind, frames] : runs) kinds.insert(kinds.end(), frames, kind);
  return kinds;
}

}  // namespace

TEST(DrawCostProfile, EachRunIsSampledInItsMiddleAndALongOneEverySpacing) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> runs;
    std::size_t maxSamples;
    std::vector<std::int64_t> frames;
  } cases[] = {
      {"one short run", {{0, 10}}, 10, {5}},
      {"runs of a frame each", {{0, 1}, {1, 1}, {0, 1}}, 10, {0, 1, 2}},
      // 250 frames at a spacing of 100: three samples, each in the middle of its third.
      {"a long run, then a short one", {{0, 250}, {1, 20}}, 10, {41, 125, 208, 260}},
      // Too many at that spacing: wider (151 frames), two in the long run.
      {"a long run, then a short one, fewer allowed", {{0, 250}, {1, 20}}, 3, {62, 187, 260}},
      // Too many even one a run: the middles of the longest runs, in order.
      {"more runs than samples", {{0, 10}, {1, 50}, {2, 10}, {3, 30}, {4, 10}}, 2, {35, 85}},
      {"nothing to sample", {}, 10, {}},
      {"no sample allowed", {{0, 100}}, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(costSampleFrames(kindsOf(c.runs), 100, c.maxSamples), c.frames) << c.name;
  }
}

TEST(DrawCostProfile, FramesReadTheSamplesOfTheirOwnRun) {
  // Kind 0 for 10 frames, kind 1 for 10, kind 0 again for 5, kind 2 for 5.
  const std::vector<int> kinds = kindsOf({{0, 10}, {1, 10}, {0, 5}, {2, 5}});
  // Run 1 climbs from 2 at frame 12 to 4 at frame 16; run 0 has one sample; runs 2 and 3
  // have none: run 2 takes the mean of its kind's samples, run 3 the mean of all.
  const std::vector<double> profile = drawCostProfile(kinds, {{16, 4.0}, {12, 2.0}, {5, 1.0}, {99, 50.0}});
  const std::vector<double> expected = {
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1,               // flat: its one sample
      2, 2, 2, 2.5, 3, 3.5, 4, 4, 4, 4,           // flat, a straight line, flat
      1, 1, 1, 1, 1,                              // kind 0's sample
      7.0 / 3, 7.0 / 3, 7.0 / 3, 7.0 / 3, 7.0 / 3  // the mean of the three within the span
  };
  ASSERT_EQ(profile.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(profile[i], expected[i]) << "frame " << i;

  EXPECT_EQ(drawCostProfile(kinds, {}), std::vector<double>(kinds.size(), 0.0)) << "no samples: nothing known";
  EXPECT_TRUE(drawCostProfile({}, {{0, 1.0}}).empty());
}
