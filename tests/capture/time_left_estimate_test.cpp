// The capture's time left on synthetic spans: each frame's true cost, its kind and what a
// probe timed of its drawing, against the time that was really left.
#include "capture/time_left_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

// A span made of parts: `frames` frames of `kind` that cost `seconds` each, of which the
// probe timed `drawn` (the drawing; the rest is the encoder's and the machine's).
struct Part {
  int kind;
  int frames;
  double seconds;
  double drawn;
};

struct Span {
  std::vector<int> kinds;
  std::vector<double> costs;
  std::vector<double> drawn;
};

Span spanOf(const std::vector<Part>& parts) {
  Span span;
  for (const Part& part : parts) {
    span.kinds.insert(span.kinds.end(), part.frames, part.kind);
    span.costs.insert(span.costs.end(), part.frames, part.seconds);
    span.drawn.insert(span.drawn.end(), part.frames, part.drawn);
  }
  return span;
}

// The worst error of the estimate as a share of the truth, at every 5 % from `from` on
// (to 95 %), the frames reported one by one.
double worstError(TimeLeftEstimate estimate, const std::vector<double>& costs, double from, std::string& where) {
  const auto total = static_cast<std::int64_t>(costs.size());
  const double all = std::accumulate(costs.begin(), costs.end(), 0.0);
  double seconds = 0;
  double worst = 0;
  for (std::int64_t done = 1; done < total; ++done) {
    seconds += costs[static_cast<std::size_t>(done - 1)];
    estimate.update(done, seconds);
    if (done * 20 % total != 0 || done < from * static_cast<double>(total)) continue;
    const double truth = all - seconds;
    const double error = std::fabs(estimate.secondsLeft() - truth) / truth;
    if (error > worst) {
      worst = error;
      where = std::to_string(done * 100 / total) + " %: " + std::to_string(estimate.secondsLeft()) + " s for " +
              std::to_string(truth) + " s";
    }
  }
  return worst;
}

}  // namespace

TEST(TimeLeftEstimate, SpansAreJudgedByWhatTheirFramesStillToComeShow) {
  const struct {
    const char* name;
    std::vector<Part> parts;
    bool timed;      // the probe's drawing times are given
    double from;     // of the span
    double within;   // of the truth
  } cases[] = {
      {"an even pace", {{0, 2000, 0.02, 0.02}}, false, 0.05, 1e-9},
      // The fault of the mean of all frames: a tenth at 12 ms, then 40 to 67 ms. At 10 %
      // that mean said a third of the time left.
      {"a cheap opening, an expensive tail, timed",
       {{0, 900, 0.012, 0.009}, {1, 1000, 0.046, 0.048}, {2, 1100, 0.067, 0.080}, {3, 1200, 0.026, 0.017},
        {4, 1000, 0.052, 0.050}, {5, 900, 0.013, 0.011}},
       true, 0.10, 0.25},
      // Kinds alone, once seen: the frames left of each at its own pace, not at the mean.
      {"a kind seen then back, untimed", {{0, 500, 0.01, 0}, {1, 500, 0.05, 0}, {0, 1000, 0.01, 0}}, false, 0.35,
       0.02},
      {"the probe timed a kind slower than the capture draws it", {{0, 500, 0.03, 0.03}, {1, 1500, 0.06, 0.08}},
       true, 0.35, 0.02},
  };
  for (const auto& c : cases) {
    const Span span = spanOf(c.parts);
    const TimeLeftEstimate estimate(span.kinds, c.timed ? span.drawn : std::vector<double>{});
    std::string where;
    EXPECT_LE(worstError(estimate, span.costs, c.from, where), c.within) << c.name << ", worst at " << where;
  }
}

// The first frame of a new kind may pay for what the renderer makes on first use (here a
// quarter of a second, five frames' worth). Its kind's own figure counts fully only once
// a second of its frames is seen, so the estimate moves by a few percent, not fivefold.
TEST(TimeLeftEstimate, OneSlowFirstFrameDoesNotSwingIt) {
  Span span = spanOf({{0, 500, 0.012, 0.010}, {1, 2000, 0.050, 0.048}});
  span.costs[500] = 0.25;
  TimeLeftEstimate estimate(span.kinds, span.drawn);
  double seconds = 0;
  for (std::int64_t done = 1; done <= 501; ++done) {
    seconds += span.costs[static_cast<std::size_t>(done - 1)];
    estimate.update(done, seconds);
  }
  const double truth = 1999 * 0.050;
  EXPECT_NEAR(estimate.secondsLeft(), truth, 0.1 * truth);
}

TEST(TimeLeftEstimate, EdgesOfTheSpan) {
  TimeLeftEstimate estimate(100);
  EXPECT_LT(estimate.secondsLeft(), 0) << "nothing is known before the first frame";
  estimate.update(0, 5);
  EXPECT_LT(estimate.secondsLeft(), 0);
  estimate.update(10, 1);
  EXPECT_DOUBLE_EQ(estimate.secondsLeft(), 9);
  estimate.update(10, 3);  // no new frame: nothing changes
  EXPECT_DOUBLE_EQ(estimate.secondsLeft(), 9);
  estimate.update(5, 0.5);  // frames are never taken back
  EXPECT_DOUBLE_EQ(estimate.secondsLeft(), 9);
  estimate.update(250, 10);  // past the end: all done
  EXPECT_DOUBLE_EQ(estimate.secondsLeft(), 0);
  EXPECT_EQ(estimate.frames(), 100);

  EXPECT_DOUBLE_EQ(TimeLeftEstimate(0).secondsLeft(), 0);
  // Drawing times of the wrong length count as far as they go; negative ones as none.
  TimeLeftEstimate odd({0, 0, 1, 1}, {-1.0, 0.5});
  odd.update(1, 0.1);
  EXPECT_NEAR(odd.secondsLeft(), 0.6 + 0.1 + 0.1, 1e-12);
}
