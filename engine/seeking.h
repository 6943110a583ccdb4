// Moving the running demo to another time (the editor's transport). The target is a frame
// number, 1/60 s each, as offline runs count them.
//
// Backwards, the music jumps and the frame loop rewinds tick by tick with negative steps,
// as it does when the music restarts. Forwards, the ticks are stepped as an offline run
// steps them on its way to a screenshot: a tick and the frame's work without drawing for
// each 1/60 s, the last ten seconds drawn unseen, with the music's position and spectrum
// following the steps; so the picture reached is the one a play-through shows there.
#pragma once

#include <cstdint>

#include "engine/frame_loop.h"
#include "engine/registries.h"

// The first frame whose music position lies at or after `row` (rows as the tracks read
// the position: seconds / rowDuration).
std::int64_t frameAtRow(double row);

// Moves the demo to `frame`. The music goes on from there (or stays still when paused).
void seekDemo(FrameLoop& loop, Registries& registries, std::int64_t frame);
