// The instruments of the piece. Each call renders one note or hit, starting at a fractional
// sample position, into the mixer. Every voice starts and ends at zero through a smooth envelope.
#pragma once

#include <cstdint>
#include <vector>

#include "mixer.h"

namespace music {

struct ToneNote {
  double start = 0.0;        // sample position of the note-on
  double gateSeconds = 0.1;  // how long the key is held
  double midi = 69.0;
  double velocity = 1.0;
  double glideFrom = -1.0;  // previous pitch to slide from, or < 0 for none
};

void renderKick(Mixer& mixer, double start, double velocity, double decaySeconds,
                const Placement& place);
void renderClap(Mixer& mixer, double start, double velocity, uint32_t seed, const Placement& place);
void renderSnare(Mixer& mixer, double start, double velocity, uint32_t seed, const Placement& place);
void renderHat(Mixer& mixer, double start, double velocity, bool open, uint32_t seed,
               const Placement& place);
void renderCrash(Mixer& mixer, double start, double velocity, uint32_t seed, const Placement& place);
// Rising filtered noise from start to end, cut off with a short fade exactly at end.
void renderRiser(Mixer& mixer, double start, double end, double velocity, uint32_t seed,
                 const Placement& place);

void renderBass(Mixer& mixer, const ToneNote& note, const Placement& place);
void renderLead(Mixer& mixer, const ToneNote& note, double brightness, const Placement& place);
// A short plucked note; cutoffHz sets how bright the pluck opens.
void renderPluck(Mixer& mixer, const ToneNote& note, double cutoffHz, const Placement& place);
void renderBell(Mixer& mixer, const ToneNote& note, const Placement& place);

struct PadShape {
  double attack = 0.35;
  double release = 0.9;
  double cutoffStart = 2200.0;  // filter cutoff at note-on...
  double cutoffEnd = 2200.0;    // ...moving exponentially to this at the end of the gate
};
// A chord of detuned saws spread across the stereo field.
void renderPad(Mixer& mixer, double start, double gateSeconds, const std::vector<int>& chord,
               double velocity, const PadShape& shape, uint32_t seed, const Placement& place);

}  // namespace music
