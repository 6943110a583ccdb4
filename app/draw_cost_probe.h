// Times the drawing of a few frames of a span before a capture begins, so that its
// estimate of the time left knows what the frames still to come cost.
//
// The frames are drawn by a stand-in copy of the content, built afresh, moved to each
// frame's time and run a few frames there: its scenes have the tracks of that moment (the
// points revealed, the pendulums' constraint) though not the whole history of a
// play-through, which is close enough for a cost. Nothing the capture draws is touched:
// the frame's targets are set aside for targets of the probe's own, the GL state and the
// window's back buffer are put back, and so are the shared values, the offline music's
// position and the random generator, so the capture's frames are those of a capture
// without a probe.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "capture/draw_cost_profile.h"
#include "engine/registries.h"

// Each frame of `frames` (the music's frame numbers, 1/60 s each) timed as the capture
// draws it: its tick, the frame and the read-back. Stops early, with the samples so far,
// once `stopped` says so.
std::vector<CostSample> probeDrawCosts(const Registries& registries, const std::vector<std::int64_t>& frames,
                                       const std::function<bool()>& stopped);
