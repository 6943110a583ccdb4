// The progress of a video capture on stderr: percent, frames, frames per second and the
// time left (as TimeLeftEstimate judges it). On a terminal one line is redrawn in place;
// otherwise (a log, a pipe) a plain line is printed every 5 percent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "capture/time_left_estimate.h"

class CaptureProgress {
 public:
  CaptureProgress(TimeLeftEstimate estimate, bool terminal, std::FILE* out = stderr);

  // `done` frames of the total were rendered in `seconds`.
  void update(std::int64_t done, double seconds);
  // Ends the in-place line, so that later messages start on their own line.
  void finish();

  // The line itself; a negative `secondsLeft` is not known yet.
  static std::string line(std::int64_t done, std::int64_t total, double seconds, double secondsLeft);

 private:
  TimeLeftEstimate estimate_;
  std::int64_t total_;
  bool terminal_;
  std::FILE* out_;
  double lastDrawn_ = -1;  // seconds at the last redraw (terminal)
  int lastStep_ = -1;      // last 5 % step printed (plain lines)
  bool drawn_ = false;
};
