// The sample format the audio layer reports positions in: 16-bit stereo frames at the
// music's own rate, so a sample frame is 4 bytes and a byte position is a place in the
// file. The device opens at `outputRate` and follows the rate of the music it plays; SDL
// converts to whatever the hardware takes.
#pragma once

#include <cmath>
#include <cstdint>

constexpr int outputRate = 44100;
constexpr int outputChannels = 2;
constexpr int bytesPerFrame = 4;

constexpr std::int64_t framesOfBytes(std::int64_t bytes) { return bytes / bytesPerFrame; }
constexpr std::int64_t bytesOfFrames(std::int64_t frames) { return frames * bytesPerFrame; }

// Whole frames only: the frame that starts at or before `seconds`, at `rate` frames a
// second. The small bias keeps a position that came from bytesToSeconds on its own frame
// despite rounding.
inline std::int64_t secondsToBytes(double seconds, int rate) {
  return bytesOfFrames(static_cast<std::int64_t>(std::floor(seconds * rate + 1e-6)));
}

// A decoded float sample as 16-bit PCM: rounded, clipped at full scale.
inline std::int16_t toInt16(float sample) {
  const float scaled = std::floor(sample * 32768.0f + 0.5f);
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(scaled);
}

constexpr double bytesToSeconds(std::int64_t bytes, int rate) {
  return static_cast<double>(bytes) / (static_cast<double>(rate) * bytesPerFrame);
}
