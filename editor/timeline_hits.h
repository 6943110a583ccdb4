// What the pointer is on in the timeline: the key of a track nearest to it, and the keys
// inside a dragged box. Pixels are counted from the left edge of the time area.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/sync_tracks.h"
#include "editor/key_selection.h"
#include "editor/timeline_view.h"

// Keys are this many pixels wide to the pointer, either side of their row.
inline constexpr double keyReach = 5;

// The row of the key nearest to `x` within `reach` pixels; nothing when none is that near.
std::optional<int> keyNear(const SyncTrack& track, const TimelineView& view, double x, double reach = keyReach);
// The keys of `tracks` whose marks lie between `fromX` and `toX` (either order).
std::set<KeyRef> keysBetween(const std::vector<const SyncTrack*>& tracks, const TimelineView& view, double fromX,
                             double toX);
