/*
 * Chooses which frames of a capture to time and turns those timings into a cost for every frame.
 * Frames are grouped into runs of equal consecutive kind values. costSampleFrames spreads sample
 * frames over the runs within a limit. drawCostProfile takes the timed samples, interpolates
 * inside each run and fills runs without samples from the mean of their kind, or of all samples.
 */
#include "capture/draw_cost_profile.h"

#include <algorithm>
#include <map>

namespace {

struct Run {
  std::int64_t first;
  std::int64_t end;
};

// Runs are half-open [first, end) ranges in frame order; e.g. kinds 1 1 2 1 give [0,2), [2,3),
// [3,4). Empty kinds give no runs.
std::vector<Run> runsOf(const std::vector<int>& kinds) {
  std::vector<Run> runs;
  const auto count = static_cast<std::int64_t>(kinds.size());
  for (std::int64_t frame = 0; frame < count; ++frame) {
    if (frame == 0 || kinds[static_cast<std::size_t>(frame)] != kinds[static_cast<std::size_t>(frame - 1)]) {
      runs.push_back({frame, frame + 1});
    } else {
      runs.back().end = frame + 1;
    }
  }
  return runs;
}

// E.g. the run [2,7) gives 2 + 5/2 = 4.
std::int64_t middleOf(const Run& run) { return run.first + (run.end - run.first) / 2; }

}  // namespace

std::vector<std::int64_t> costSampleFrames(const std::vector<int>& kinds, std::int64_t spacing,
                                           std::size_t maxSamples) {
  const std::vector<Run> runs = runsOf(kinds);
  std::int64_t longestRun = 0;
  for (const Run& run : runs) longestRun = std::max(longestRun, run.end - run.first);
  std::vector<std::int64_t> frames;
  // Each pass widens the spacing by half plus one, e.g. 4, 7, 11. This goes on until the frames
  // fit maxSamples or the spacing reaches the longest run.
  for (spacing = std::max<std::int64_t>(spacing, 1);; spacing += spacing / 2 + 1) {
    frames.clear();
    for (const Run& run : runs) {
      const std::int64_t length = run.end - run.first;
      // The count is the run length divided by the spacing, rounded up. E.g. the run [10,20) with
      // spacing 4 gets 3 samples, at frames 11, 15 and 18.
      const std::int64_t count = (length + spacing - 1) / spacing;
      // Evenly spread, each in the middle of its share of the run.
      for (std::int64_t i = 0; i < count; ++i) frames.push_back(run.first + (2 * i + 1) * length / (2 * count));
    }
    if (frames.size() <= maxSamples) return frames;
    if (spacing >= longestRun) break;  // one a run already
  }

  // When even one sample a run is too many, only the maxSamples longest runs get one, at their
  // middle. The stable sort keeps earlier runs first among equal lengths, and the frames are then
  // sorted back into order.
  std::vector<Run> longest = runs;
  std::stable_sort(longest.begin(), longest.end(),
                   [](const Run& a, const Run& b) { return a.end - a.first > b.end - b.first; });
  longest.resize(std::min(longest.size(), maxSamples));
  frames.clear();
  for (const Run& run : longest) frames.push_back(middleOf(run));
  std::sort(frames.begin(), frames.end());
  return frames;
}

// Gives one cost per frame of `kinds`; all are 0 when `kinds` is empty or when no sample falls
// within its frames.
std::vector<double> drawCostProfile(const std::vector<int>& kinds, const std::vector<CostSample>& samples) {
  std::vector<double> profile(kinds.size(), 0.0);
  const std::vector<Run> runs = runsOf(kinds);
  if (runs.empty()) return profile;

  // Each sample to its run; the means by kind and of all for runs that have none.
  std::vector<std::vector<CostSample>> samplesOfRun(runs.size());
  std::map<int, std::pair<double, int>> byKind;
  double sum = 0;
  int counted = 0;
  for (const CostSample& sample : samples) {
    if (sample.frame < 0 || sample.frame >= static_cast<std::int64_t>(kinds.size())) continue;
    // Samples outside the frames are skipped. upper_bound finds the first run that starts after
    // the frame, so the run before it holds the frame.
    const auto run = std::upper_bound(runs.begin(), runs.end(), sample.frame,
                                      [](std::int64_t frame, const Run& r) { return frame < r.first; }) -
                     runs.begin() - 1;
    samplesOfRun[static_cast<std::size_t>(run)].push_back(sample);
    auto& [kindSum, kindCount] = byKind[kinds[static_cast<std::size_t>(sample.frame)]];
    kindSum += sample.seconds;
    ++kindCount;
    sum += sample.seconds;
    ++counted;
  }
  if (counted == 0) return profile;

  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    std::vector<CostSample>& own = samplesOfRun[r];
    std::sort(own.begin(), own.end(), [](const CostSample& a, const CostSample& b) { return a.frame < b.frame; });
    // A run without samples takes the mean of its kind's samples in other runs, or the mean of all
    // samples when its kind has none.
    if (own.empty()) {
      const auto kind = byKind.find(kinds[static_cast<std::size_t>(run.first)]);
      const double mean = kind != byKind.end() ? kind->second.first / kind->second.second : sum / counted;
      std::fill(profile.begin() + run.first, profile.begin() + run.end, mean);
      continue;
    }
    std::size_t next = 0;  // the first sample at or after the frame
    for (std::int64_t frame = run.first; frame < run.end; ++frame) {
      while (next < own.size() && own[next].frame < frame) ++next;
      double seconds = 0;
      // Before the first sample or after the last, the nearest sample's cost is held. Between two
      // samples the cost is linear: frames 10 at 2 ms and 20 at 4 ms give frame 15 3 ms. `a` lies
      // before the frame and `b` at or after it, so their frames differ and the division is never
      // by zero.
      if (next == 0) {
        seconds = own.front().seconds;
      } else if (next == own.size()) {
        seconds = own.back().seconds;
      } else {
        const CostSample& a = own[next - 1];
        const CostSample& b = own[next];
        seconds = a.seconds + (b.seconds - a.seconds) * static_cast<double>(frame - a.frame) /
                                  static_cast<double>(b.frame - a.frame);
      }
      profile[static_cast<std::size_t>(frame)] = seconds;
    }
  }
  return profile;
}
