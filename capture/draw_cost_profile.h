// Which frames of a span a probe times before a capture, and the drawing time of every
// frame from those samples.
//
// Frames of one kind in a row (a run: one scene, or one transition between two) cost much
// alike, but a run can drift as it goes (a reveal that adds points, a simulation that
// spreads out). So each run is sampled in its middle, and a long run every `spacing`
// frames; a frame's drawing time is read off the samples of its own run, in a straight
// line between the two around it. Frames are counted from the span's first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CostSample {
  std::int64_t frame;
  double seconds;  // to draw that frame
};

// The frames to time, in order: at most `maxSamples`. When the runs need more, the samples
// of long runs are spread wider; when one a run is still too many (a span that changes
// scene every few frames), the middles of the longest runs are kept.
std::vector<std::int64_t> costSampleFrames(const std::vector<int>& kinds, std::int64_t spacing,
                                           std::size_t maxSamples);

// One drawing time per frame. A run without a sample takes the mean of the samples of its
// kind, or of all samples when its kind has none. Without samples every frame reads 0:
// nothing is known of drawing.
std::vector<double> drawCostProfile(const std::vector<int>& kinds, const std::vector<CostSample>& samples);
