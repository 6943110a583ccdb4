// What the music code reads from a piece of music, live or offline: its length, where it
// is, repositioning, and the spectrum of what is heard there. Positions are byte offsets
// into 16-bit stereo PCM at the music's own rate (see pcm_format.h for the conversions to
// seconds).
#pragma once

#include <cstdint>

#include "audio/audio_error.h"

class MusicSource {
 public:
  virtual ~MusicSource() = default;

  // Frames per second of the music; byte positions count frames at this rate.
  virtual int rate() const = 0;
  virtual std::int64_t length() const = 0;
  virtual std::int64_t position() = 0;
  // Whole frames: a byte offset inside a frame goes to that frame's start. Outside
  // 0..length the position stays and AudioError::Position is reported.
  virtual AudioError setPosition(std::int64_t bytes) = 0;
  // spectrumBins magnitudes of the spectrumFftSize frames just before the position, so
  // bin k is k * rate() / spectrumFftSize hertz.
  virtual void spectrum(float* bins) = 0;
};
