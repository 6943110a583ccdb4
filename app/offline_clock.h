// The clock of screenshots, capture and benchmarks: exactly 1/60 s of music per rendered
// frame, from a start position, with the decoded music following it.
#pragma once

#include <cstdint>

#include "app/music.h"
#include "app/position_source.h"

class OfflineClock : public PositionSource {
 public:
  explicit OfflineClock(double startSeconds = 0) : start_(startSeconds) { setOfflineMusicPosition(position()); }
  double position() override { return start_ + static_cast<double>(frames_) / 60.0; }
  std::int64_t frames() const { return frames_; }
  // One frame was rendered: the music moves on by 1/60 s.
  void advance() {
    ++frames_;
    setOfflineMusicPosition(position());
  }

 private:
  double start_;
  std::int64_t frames_ = 0;
};
