// The extended cut: the demo's script with every scene and every transition in it, laid
// out on the sections of the music. Each section gets a scene; cuts, slides and fades of
// different lengths land on its phrases; the scenes' own tracks move with the chords and
// beats; the robot's texts come where they fit the picture and the jaw speaks them.
#pragma once

#include <vector>

#include "track.h"

// All eighteen tracks of the extended cut.
std::vector<Track> extendedCutTracks();
