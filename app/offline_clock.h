// The clock of screenshots, capture and benchmarks: exactly 1/60 s of music per rendered
// frame, from a start position, with the decoded music following it.
#pragma once

#include <cstdint>

#include "app/music.h"
#include "app/position_source.h"

class OfflineClock : public PositionSource {
 public:
  explicit OfflineClock(double startSeconds = 0) : start_(startSeconds) { setOfflineMusicPosition(start_); }
  // The music's position: when looping it restarts at row 120 past its end, as live.
  double position() override { return musicPosition(); }
  // Seconds of music rendered since the start, never wrapped.
  double elapsed() const { return static_cast<double>(frames_) / 60.0; }
  std::int64_t frames() const { return frames_; }
  // One frame was rendered: the music moves on by 1/60 s.
  void advance() {
    ++frames_;
    setOfflineMusicPosition(start_ + elapsed());
  }

 private:
  double start_;
  std::int64_t frames_ = 0;
};
