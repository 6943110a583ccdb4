// Lock-free record of mixed audio and the heard-position estimate built on it.
#include "audio/playback_history.h"

#include <algorithm>

namespace {

std::int64_t nanosOf(PlaybackHistory::Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

}  // namespace

void PlaybackHistory::reset(int bufferFrames, int rate, std::int64_t startFrame) {
  // Room for many buffers, so a reader is practically never overtaken by the writer.
  std::size_t capacity = 32768;
  while (capacity < 16 * static_cast<std::size_t>(bufferFrames)) capacity *= 2;
  if (capacity != capacity_) {
    streamFrames_ = std::make_unique<std::atomic<std::int64_t>[]>(capacity);
    mono_ = std::make_unique<std::atomic<float>[]>(capacity);
    capacity_ = capacity;
    mask_ = capacity - 1;
  }
  bufferFrames_ = bufferFrames;
  rate_ = rate;
  startFrame_.store(startFrame, std::memory_order_relaxed);
  writeFrame_ = 0;
  pacing_ = false;
  writeLimit_.store(0, std::memory_order_relaxed);
  publishedEnd_.store(nothingMixed, std::memory_order_relaxed);
  lastHeard_.store(nothingMixed, std::memory_order_relaxed);
}

int PlaybackHistory::beginCallback(int deviceFrames, bool paceByClock) {
  callbackStart_ = Clock::now();
  int frames = deviceFrames;
  if (paceByClock) {
    if (!pacing_) {
      pacingStart_ = callbackStart_;
      pacing_ = true;
    }
    // One buffer ahead of the clock, as a device would be; a long stall is caught up a
    // few buffers at a time, so no callback takes long and the ring is never outrun.
    const double elapsed = std::chrono::duration<double>(callbackStart_ - pacingStart_).count();
    const auto due = static_cast<std::int64_t>(elapsed * rate_) + bufferFrames_ - writeFrame_;
    frames = static_cast<int>(std::clamp<std::int64_t>(due, 0, static_cast<std::int64_t>(capacity_ / 4)));
  }
  // Announce the frames about to be overwritten before overwriting them.
  writeLimit_.store(writeFrame_ + frames, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  return frames;
}

void PlaybackHistory::endCallback() {
  const std::uint64_t sequence = sequence_.load(std::memory_order_relaxed);
  sequence_.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  publishedEnd_.store(writeFrame_, std::memory_order_relaxed);
  publishedNanos_.store(nanosOf(callbackStart_), std::memory_order_relaxed);
  sequence_.store(sequence + 2, std::memory_order_release);
}

std::int64_t PlaybackHistory::heardFrame() {
  std::int64_t end = 0;
  std::int64_t nanos = 0;
  for (;;) {
    const std::uint64_t before = sequence_.load(std::memory_order_acquire);
    if (before & 1) continue;  // the writer holds the record for a few stores only
    end = publishedEnd_.load(std::memory_order_relaxed);
    nanos = publishedNanos_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence_.load(std::memory_order_relaxed) == before) break;
  }
  if (end == nothingMixed) return nothingMixed;

  // The last callback mixed up to `end`, one buffer after the frame it started at, which
  // itself is heard one buffer later; from then on the sound moves with the clock.
  const double elapsed = static_cast<double>(nanosOf(Clock::now()) - nanos) * 1e-9;
  const auto elapsedFrames = static_cast<std::int64_t>(
      std::clamp(elapsed * rate_, 0.0, static_cast<double>(bufferFrames_)));
  std::int64_t heard = end - 2 * bufferFrames_ + elapsedFrames;
  // Never behind an earlier reading: callbacks come a little early or late.
  std::int64_t previous = lastHeard_.load(std::memory_order_relaxed);
  while (heard > previous &&
         !lastHeard_.compare_exchange_weak(previous, heard, std::memory_order_relaxed)) {
  }
  return std::max(heard, previous);
}

bool PlaybackHistory::stillRecorded(std::int64_t oldest) const {
  std::atomic_thread_fence(std::memory_order_acquire);
  return oldest >= writeLimit_.load(std::memory_order_relaxed) - static_cast<std::int64_t>(capacity_);
}

std::int64_t PlaybackHistory::streamFrameAt(std::int64_t deviceFrame) const {
  if (deviceFrame < 0) return startFrame_.load(std::memory_order_relaxed);
  return streamFrames_[static_cast<std::size_t>(deviceFrame) & mask_].load(std::memory_order_relaxed);
}

std::int64_t PlaybackHistory::heardStreamFrame() {
  for (;;) {
    const std::int64_t heard = heardFrame();
    if (heard == nothingMixed) return startFrame_.load(std::memory_order_relaxed);
    const std::int64_t streamFrame = streamFrameAt(heard);
    if (stillRecorded(heard)) return streamFrame;
  }
}

void PlaybackHistory::heardMono(float* out, int count) {
  for (;;) {
    const std::int64_t heard = heardFrame();
    if (heard == nothingMixed) {
      std::fill(out, out + count, 0.0f);
      return;
    }
    const std::int64_t first = heard - count;
    for (int i = 0; i < count; ++i) {
      const std::int64_t frame = first + i;
      out[i] = frame < 0 ? 0.0f : mono_[static_cast<std::size_t>(frame) & mask_].load(std::memory_order_relaxed);
    }
    if (stillRecorded(first)) return;
  }
}

void PlaybackHistory::repositioned(std::int64_t streamFrame) {
  const std::int64_t heard = heardFrame();
  if (heard < 0) startFrame_.store(streamFrame, std::memory_order_relaxed);
  for (std::int64_t frame = std::max<std::int64_t>(heard, 0); frame < writeFrame_; ++frame) {
    streamFrames_[static_cast<std::size_t>(frame) & mask_].store(streamFrame, std::memory_order_relaxed);
  }
}
