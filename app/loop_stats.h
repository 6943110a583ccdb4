// Figures of one run for --stats: passes, ticks, frames and frame times.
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

  std::string summary() const;
};
