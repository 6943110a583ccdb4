// The extended cut: the demo's script with every scene and every transition in it. The
// overlay, the jaw and the scenes' own controls are the original's; the main tracks move
// to a new scene on each eight-bar phrase of the music, alternating a fade and a slide,
// and Scene7 reveals its points while it is on.
#pragma once

#include <vector>

#include "track.h"

// All eighteen tracks of the extended cut.
std::vector<Track> extendedCutTracks();
