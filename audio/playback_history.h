// What the device mixed, frame by frame on the device's own timeline, with the stream
// position of every frame; and, read from another thread, which of those frames is being
// heard right now.
//
// The mixing thread writes and the reading thread only reads, without locks: a sequence
// counter guards the small record of the last device callback, and a write limit tells a
// reader whether the ring entries it copied may have been overwritten meanwhile.
//
// Heard frame = frame at the start of the last callback + time since that callback (at
// most one buffer) - one buffer of device latency; never lower than the previous reading.
//
// A silent device that nobody hears may be paced by the clock instead: each callback then
// mixes as many frames as real time has used up since the stream began, which keeps the
// position in time even when the device's own thread runs late.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>

class PlaybackHistory {
 public:
  using Clock = std::chrono::steady_clock;

  // While nothing mixes: forget everything; the device plays `rate` frames a second in
  // buffers of `bufferFrames`; until the first callback the heard stream frame is
  // `startFrame`. Throws std::bad_alloc.
  void reset(int bufferFrames, int rate, std::int64_t startFrame);

  // Mixing thread, once per device callback: begin, one record per mixed frame, end.
  // Returns how many frames to mix: `deviceFrames`, or when paced by the clock, what real
  // time asks for (possibly fewer, or more to catch up).
  int beginCallback(int deviceFrames, bool paceByClock);
  void record(std::int64_t streamFrame, float mono) {
    const std::size_t slot = static_cast<std::size_t>(writeFrame_) & mask_;
    streamFrames_[slot].store(streamFrame, std::memory_order_relaxed);
    mono_[slot].store(mono, std::memory_order_relaxed);
    ++writeFrame_;
  }
  void endCallback();

  // Reading thread: the stream frame being heard now.
  std::int64_t heardStreamFrame();
  // Reading thread: the `count` mono samples heard just before the heard frame, oldest
  // first; zeros for what was never mixed.
  void heardMono(float* out, int count);

  // While nothing mixes (under the device lock): the stream was repositioned to
  // `streamFrame`. Frames mixed but not heard yet report it until the new audio is heard.
  void repositioned(std::int64_t streamFrame);

 private:
  static constexpr std::int64_t nothingMixed = std::numeric_limits<std::int64_t>::min() / 2;

  // The device frame heard now, on the device timeline; nothingMixed before any callback.
  std::int64_t heardFrame();
  // True when frames from `oldest` on cannot have been overwritten since they were read.
  bool stillRecorded(std::int64_t oldest) const;
  std::int64_t streamFrameAt(std::int64_t deviceFrame) const;

  std::unique_ptr<std::atomic<std::int64_t>[]> streamFrames_;
  std::unique_ptr<std::atomic<float>[]> mono_;
  std::size_t capacity_ = 0;
  std::size_t mask_ = 0;
  int bufferFrames_ = 0;
  int rate_ = 0;
  std::atomic<std::int64_t> startFrame_{0};

  // Mixing thread only.
  std::int64_t writeFrame_ = 0;
  Clock::time_point callbackStart_;
  Clock::time_point pacingStart_;
  bool pacing_ = false;

  // Shared between the threads.
  std::atomic<std::int64_t> writeLimit_{0};
  std::atomic<std::uint64_t> sequence_{0};
  std::atomic<std::int64_t> publishedEnd_{nothingMixed};  // frames mixed after the last callback
  std::atomic<std::int64_t> publishedNanos_{0};
  std::atomic<std::int64_t> lastHeard_{nothingMixed};
};
