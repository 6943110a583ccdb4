// Where rows of the sync tracks fall in the sound file, and the loop it must make.
//
// The demo runs at 93 beats per minute, 8 rows a beat, and restarts the music at row 120
// whenever the decoder reaches the end of the file. The loop body (row 120 up to row 1944,
// 57 bars) is laid out with a whole number of samples so that every note of one pass sits at
// exactly the same sample offset in the next pass; the mapping below is that grid.
#pragma once

#include <cmath>
#include <cstdint>

namespace music {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kRowsPerBeat = 8;
constexpr int kRowsPerBar = 32;
constexpr int kRestartRow = 120;
constexpr int kEndRow = 1944;
constexpr int kLoopRows = kEndRow - kRestartRow;  // 57 bars
constexpr int kBarsPerLoop = kLoopRows / kRowsPerBar;
static_assert(kLoopRows % kRowsPerBar == 0, "the loop must hold whole bars");

// One row lasts 60 / 93 / 8 s = 110250 / 31 samples.
constexpr double kSamplesPerRow = 110250.0 / 31.0;

// The player seeks to the restart row with single-precision row arithmetic and then truncates
// to a whole sample; recompute it the same way so the file matches what is played.
inline int64_t restartSample() {
  const float rowDuration = 60.0f / 93.0f * 0.125f;
  const double seconds = static_cast<double>(rowDuration * static_cast<float>(kRestartRow));
  return static_cast<int64_t>(std::floor(seconds * kSampleRate));
}

// Length of the loop body in samples: the exact span rounded to a whole sample.
inline int64_t loopSamples() { return std::llround(kLoopRows * kSamplesPerRow); }

// Total length of the file: the player jumps from its end straight back to restartSample().
inline int64_t fileSamples() { return restartSample() + loopSamples(); }

// Sample position (fractional) of a row. Anchored at the restart sample and stretched by
// loopSamples() / kLoopRows so that row r and row r + kLoopRows are exactly loopSamples() apart.
inline double sampleAtRow(double row) {
  return static_cast<double>(restartSample()) +
         (row - kRestartRow) * static_cast<double>(loopSamples()) / kLoopRows;
}

inline double rowAtSample(double sample) {
  return kRestartRow + (sample - static_cast<double>(restartSample())) * kLoopRows /
                           static_cast<double>(loopSamples());
}

inline double secondsPerRow() { return kSamplesPerRow / kSampleRate; }

}  // namespace music
