// The tracks every frame reads: the speed of the scenes' clocks (read on each forward
// tick), the scenes on screen and the transition between them (read on each frame).
#pragma once

#include "engine/track_registry.h"

struct MainTracks {
  TrackHandle timeSpeed;
  TrackHandle primaryScene;
  TrackHandle secondaryScene;
  TrackHandle currentTransition;
  TrackHandle transitionMix;
};

// Registers the main tracks, in the order of mainTrackNames. The start-up does so right
// after creating the track device, before any scene registers its own.
MainTracks registerMainTracks();
