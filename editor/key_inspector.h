// The inspector's section on the current track and the selected keys, in Dear ImGui: the
// track's value at the play head, and the keys' value and interpolation. Values that name
// things (scenes, transitions, texts) are picked from a list by name.
#pragma once

#include <string>

#include "editor/timeline_state.h"
#include "editor/track_edits.h"

struct KeyInspectorContext {
  TrackEdits& edits;
  TimelineState& state;
  const std::string& currentTrack;
  double playRow = 0;
  int sceneCount = 8;
};

// Returns true when the user asked for a key at the play head (Insert).
bool drawKeyInspector(KeyInspectorContext& context);
