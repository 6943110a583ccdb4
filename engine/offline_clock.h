// The clock of screenshots, capture and benchmarks: exactly 1/60 s of music per rendered
// frame, from a start position, with the decoded music following it.
#pragma once

#include <cstdint>

#include "core/position_source.h"
#include "engine/music.h"

// Offline runs that start their output at a later time (a screenshot, a capture from S)
// step the frames before it without drawing, except for this many. A frame reaches later
// ones only through the targets that are never cleared, by the share of a scene pixel
// that a translucent line leaves uncovered; ten seconds of drawn frames shrink that to
// nothing for the demo's script (byte-identical to drawing every frame) and to a few
// levels of 255 on a handful of pixels in the densest translucent scene (the pendulums).
constexpr std::int64_t framesDrawnBeforeOutput = 600;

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

 private:
  double start_;
  std::int64_t frames_ = 0;
};
