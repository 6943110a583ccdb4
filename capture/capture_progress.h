// The progress of a video capture on stderr: percent, frames, frames per second and the
// time left. On a terminal one line is redrawn in place; otherwise (a log, a pipe) a
// plain line is printed every 5 percent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CaptureProgress {
 public:
  CaptureProgress(std::int64_t totalFrames, bool terminal, std::FILE* out = stderr);

  // `done` frames of the total were rendered in `seconds`.
  void update(std::int64_t done, double seconds);
  // Ends the in-place line, so that later messages start on their own line.
  void finish();

  static std::string line(std::int64_t done, std::int64_t total, double seconds);

 private:
  std::int64_t total_;
  bool terminal_;
  std::FILE* out_;
  double lastDrawn_ = -1;  // seconds at the last redraw (terminal)
  int lastStep_ = -1;      // last 5 % step printed (plain lines)
  bool drawn_ = false;
};
