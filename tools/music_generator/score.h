// The composition: which notes and hits play at which row, rendered onto the mixer.
//
// The song is the intro (bars 0-2) followed by a 57-bar body (bars 3-59) that repeats for as
// long as the timeline lasts, so a note ringing over the end of one pass sounds on into the
// start of the next exactly as the player's jump back to row 120 will make it sound.
#pragma once

#include <string>
#include <vector>

#include "effects.h"
#include "mixer.h"

namespace music {

// Which instruments sound, for listening to parts alone; empty means all of them. Names: kick,
// clap, snare, hat, openhat, crash, riser (or drums for all of these), bass, pad, arp, bell, lead.
struct InstrumentFilter {
  std::vector<std::string> names;
  bool plays(const std::string& name) const;
};

// Every name a filter knows, in the order above.
const std::vector<std::string>& instrumentNames();

void renderScore(Mixer& mixer, DuckCurve& duck, const InstrumentFilter& filter);

}  // namespace music
