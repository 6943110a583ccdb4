// The clock of screenshots, capture and benchmarks: exactly 1/60 s of music per rendered
// frame, from a start position, with the decoded music following it.
#pragma once

#include <cstdint>

#include "core/position_source.h"
#include "engine/music.h"

class OfflineClock : public PositionSource {
 public:
  explicit OfflineClock(double startSeconds = 0) : start_(startSeconds) { setOfflineMusicPosition(start_); }
  // The music's position: when looping it restarts at row 120 past its end, as live.
  double position() override { return musicPosition(); }
  // Seconds of music rendered since the start, never wrapped.
  double elapsed() const { return static_cast<double>(frames_) / 60.0; }
  std::int64_t frames() const { return frames_; }
  // Seconds of music that advance() moves to, before the music's restart is applied.
  double nextFrameSeconds() const { return start_ + static_cast<double>(frames_ + 1) / 60.0; }
  // One frame was rendered: the music moves on by 1/60 s.
  void advance() {
    setOfflineMusicPosition(nextFrameSeconds());
    ++frames_;
  }
  // A snapshot of that many frames put back: the music goes there.
  void moveTo(std::int64_t frames) {
    frames_ = frames;
    setOfflineMusicPosition(start_ + static_cast<double>(frames_) / 60.0);
  }

 private:
  double start_;
  std::int64_t frames_ = 0;
};
