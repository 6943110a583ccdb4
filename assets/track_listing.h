// The embedded tracks as text: one key a line, "name row value type", tracks in name order.
#pragma once

#include <string>

#include "assets/track_cuts.h"

// Read as the demo reads them: from the resource folder when one is set.
std::string listEmbeddedTracks(TrackCut cut = TrackCut::Original);
