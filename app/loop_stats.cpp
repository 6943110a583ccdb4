/*
 * Measures the longest stretch without a new frame and formats one run's figures as a single line.
 * frameShownAt both closes a stretch and starts the next one, while stretchEndsAt only measures
 * it.
 */
#include "app/loop_stats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

void LoopStats::frameShownAt(double seconds) {
  stretchEndsAt(seconds);
  lastShownAt_ = seconds;
}

// The gap runs from the last shown frame, or from the last stretchStartsAt: for example, 2.0 s to
// 2.25 s gives 0.25 s if that is the longest so far.
void LoopStats::stretchEndsAt(double seconds) { longestGap_ = std::max(longestGap_, seconds - lastShownAt_); }

std::string LoopStats::summary() const {
  double mean = 0;
  double p95 = 0;
  // With no frame times, both the mean and p95 print as 0.
  if (!frameMilliseconds.empty()) {
    mean = std::accumulate(frameMilliseconds.begin(), frameMilliseconds.end(), 0.0) /
           static_cast<double>(frameMilliseconds.size());
    std::vector<double> sorted = frameMilliseconds;
    std::sort(sorted.begin(), sorted.end());
    // The p95 index is 0.95 × n truncated, capped at the last element: n = 10 gives 9, n = 100
    // gives 95 and n = 1 gives 0.
    const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(sorted.size())));
    p95 = sorted[index];
  }
  char line[256];
  std::snprintf(line, sizeof line,
                "passes %lld ticks %lld frames %lld seconds %.3f frame_ms_mean %.3f frame_ms_p95 %.3f "
                "longest_gap_ms %.1f render_scale %g",
                static_cast<long long>(passes), static_cast<long long>(ticks), static_cast<long long>(frames), seconds,
                mean, p95, longestGap_ * 1000.0, renderScale);
  return line;
}
