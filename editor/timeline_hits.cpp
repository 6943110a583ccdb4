/*
 * Finds keys under the pointer by turning pixels into rows through the view, then binary-searching
 * each track's keys. That search assumes the keys are sorted by row. keyNear widens the pointer's
 * row by the reach converted into rows and keeps the nearest mark. keysBetween takes every key
 * whose row lies between the rows of the two x positions, both ends included.
 */
#include "editor/timeline_hits.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<SyncKey>::const_iterator firstAtOrAfter(const std::vector<SyncKey>& keys, double row) {
  return std::lower_bound(keys.begin(), keys.end(), row, [](const SyncKey& key, double r) { return key.row < r; });
}

}  // namespace

std::optional<int> keyNear(const SyncTrack& track, const TimelineView& view, double x, double reach) {
  const double row = view.rowAt(x);
  // The reach in pixels becomes a reach in rows: 5 pixels at 0.5 rows per pixel scans keys within
  // 2.5 rows either side.
  const double reachRows = reach * view.rowsPerPixel();
  std::optional<int> best;
  double bestDistance = reach;
  for (auto it = firstAtOrAfter(track.keys, row - reachRows); it != track.keys.end() && it->row <= row + reachRows; ++it) {
    const double distance = std::abs(view.xOf(it->row) - x);
    if (distance <= bestDistance) {
      // Of keys drawn on the same pixel, the later one is drawn on top: take it.
      best = it->row;
      bestDistance = distance;
    }
  }
  return best;
}

std::set<KeyRef> keysBetween(const std::vector<const SyncTrack*>& tracks, const TimelineView& view, double fromX,
                             double toX) {
  // Taking min and max first lets the box be dragged in either direction.
  const double first = view.rowAt(std::min(fromX, toX));
  const double last = view.rowAt(std::max(fromX, toX));
  std::set<KeyRef> keys;
  for (const SyncTrack* track : tracks) {
    for (auto it = firstAtOrAfter(track->keys, first); it != track->keys.end() && it->row <= last; ++it) {
      keys.insert({track->name, it->row});
    }
  }
  return keys;
}
