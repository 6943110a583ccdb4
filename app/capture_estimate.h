// The capture's estimate of its time left, made ready before its first frame: a pass over
// the main tracks, without drawing, gives what every frame of the span shows (its scenes
// and transition), and a probe times a few frames of each part (about 2 % of the frames;
// none for a span of a few seconds, which is soon learnt).
#pragma once

#include <cstdint>
#include <functional>

#include "capture/time_left_estimate.h"
#include "engine/registries.h"

struct CaptureEstimate {
  TimeLeftEstimate timeLeft;
  int framesTimed = 0;      // sample frames the probe timed
  double probeSeconds = 0;  // what the probe took, warm-up frames included
};

// For the frames [firstFrame, endFrame) of the music. `stopped` ends the probe early.
CaptureEstimate estimateCapture(const Registries& registries, std::int64_t firstFrame, std::int64_t endFrame,
                                const std::function<bool()>& stopped);
