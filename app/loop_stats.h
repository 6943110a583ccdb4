// Figures of one run for --stats: passes, ticks, frames and frame times, the longest
// stretch without a new frame, and the scale the frames were drawn at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LoopStats {
  std::int64_t passes = 0;
  std::int64_t ticks = 0;
  std::int64_t frames = 0;
  double seconds = 0;
  std::vector<double> frameMilliseconds;
  double renderScale = 1;

  // A frame was shown, at this many seconds of the run.
  void frameShownAt(double seconds);
  // Nothing is shown from here on without it being the loop's doing (a minimised window),
  // or the run ends: the stretch since the last frame ends here.
  void stretchEndsAt(double seconds);
  // The stretch without a new frame starts again here (the window was restored).
  void stretchStartsAt(double seconds) { lastShownAt_ = seconds; }
  double longestGapSeconds() const { return longestGap_; }

  std::string summary() const;

 private:
  double lastShownAt_ = 0;
  double longestGap_ = 0;
};
