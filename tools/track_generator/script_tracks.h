// The demo's script: every track the program registers, with its keys.
#pragma once

#include <vector>

#include "track.h"

// All eighteen tracks, "overlay_JawHeight" included: the main tracks, the overlay's, the scenes'.
std::vector<Track> scriptTracks();

// "overlay_Text": which text the bubble shows, from which row. The jaw talks to it.
Track overlayText();
