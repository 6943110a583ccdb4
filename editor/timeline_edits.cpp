/*
 * Carries out the timeline's key edits: deleting, copying, pasting, duplicating, inserting and
 * deleting time, dragging, and setting values or interpolation. Each edit builds whole new key
 * lists, only for the tracks it touches, in a name-to-keys map and hands them to
 * TrackEdits::changeTracks with a label naming the edit. Afterwards the selection is rebuilt to
 * point at the keys' new rows. putKey keeps a list sorted with one key per row, if it was so
 * before.
 */
#include "editor/timeline_edits.h"

#include <algorithm>
#include <cmath>

#include "editor/row_snapping.h"

namespace {

using TrackKeys = std::map<std::string, std::vector<SyncKey>>;

// Puts `key` into sorted `keys`, replacing a key on its row.
void putKey(std::vector<SyncKey>& keys, const SyncKey& key) {
  // lower_bound finds the first key at or after the row, which is either the one to replace or the
  // place to insert before.
  auto it = std::lower_bound(keys.begin(), keys.end(), key.row,
                             [](const SyncKey& k, int row) { return k.row < row; });
  if (it != keys.end() && it->row == key.row) {
    *it = key;
  } else {
    keys.insert(it, key);
  }
}

std::vector<std::string> scopeOf(const TrackEdits& edits, const std::vector<std::string>& tracks) {
  // A given list is used as is; an empty one means every track.
  if (!tracks.empty()) return tracks;
  std::vector<std::string> all;
  for (const auto& [name, track] : edits.tracks()) all.push_back(name);
  return all;
}

std::string scopeWords(const std::vector<std::string>& tracks) {
  if (tracks.empty()) return "all tracks";
  if (tracks.size() == 1) return tracks.front();
  return std::to_string(tracks.size()) + " tracks";
}

}  // namespace

std::string keyCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " key" : " keys"); }

bool deleteKeys(TrackEdits& edits, KeySelection& selection) {
  selection.prune(edits);
  if (selection.empty()) return false;
  TrackKeys after;
  for (const std::string& name : selection.tracks()) {
    std::vector<SyncKey> keys = edits.track(name)->keys;
    // Only keys whose track and row are selected are removed.
    std::erase_if(keys, [&](const SyncKey& key) { return selection.contains({name, key.row}); });
    after[name] = std::move(keys);
  }
  const bool changed = edits.changeTracks(after, "delete " + keyCount(selection.size()));
  // The selection is cleared whether or not the tracks changed.
  selection.clear();
  return changed;
}

KeyClipboard copyKeys(const TrackEdits& edits, const KeySelection& selection) {
  KeyClipboard clipboard;
  const int first = selection.firstRow();
  for (const KeyRef& ref : selection.keys()) {
    if (const SyncKey* key = edits.keyAt(ref.track, ref.row)) {
      SyncKey copied = *key;
      // Rows become offsets from the first selected row: keys at rows 40 and 48 copy as 0 and 8.
      copied.row -= first;
      clipboard.push_back({ref.track, copied});
    }
  }
  return clipboard;
}

bool pasteKeys(TrackEdits& edits, const KeyClipboard& clipboard, int row, KeySelection& selection,
               const std::string& what) {
  TrackKeys after;
  std::set<KeyRef> pasted;
  for (const CopiedKey& copied : clipboard) {
    const SyncTrack* track = edits.track(copied.track);
    if (track == nullptr) continue;
    // A track's keys are copied only the first time, so later keys of the same track go into that
    // same copy.
    auto [it, fresh] = after.try_emplace(copied.track, track->keys);
    SyncKey key = copied.key;
    key.row += row;
    // Keys that would land before row 0 are dropped; if none is left, nothing changes.
    if (key.row < 0) continue;
    putKey(it->second, key);
    pasted.insert({copied.track, key.row});
  }
  if (pasted.empty()) return false;
  const bool changed = edits.changeTracks(after, what + " " + keyCount(pasted.size()) + " at row " + std::to_string(row));
  selection.set(std::move(pasted));
  return changed;
}

bool duplicateKeys(TrackEdits& edits, KeySelection& selection, int grid) {
  selection.prune(edits);
  if (selection.empty()) return false;
  const int first = selection.firstRow();
  // The copy lands after the selection's span rounded up to the grid: rows 40 to 50 span 11 rows,
  // which on grid 8 is 16, so the keys go to rows 56 and 66.
  const int offset = roundedUpToGrid(selection.lastRow() - first + 1, grid);
  return pasteKeys(edits, copyKeys(edits, selection), first + offset, selection, "duplicate");
}

bool insertTime(TrackEdits& edits, int row, int count, const std::vector<std::string>& tracks,
                KeySelection& selection) {
  if (count <= 0 || row < 0) return false;
  TrackKeys after;
  std::set<KeyRef> moved;
  for (const std::string& name : scopeOf(edits, tracks)) {
    const SyncTrack* track = edits.track(name);
    if (track == nullptr) continue;
    std::vector<SyncKey> keys = track->keys;
    for (SyncKey& key : keys) {
      // Keys at or after the row move later; earlier ones stay, so the order holds.
      if (key.row >= row) key.row += count;
    }
    after[name] = std::move(keys);
  }
  for (KeyRef ref : selection.keys()) {
    // Selected keys of tracks in scope move with them; keys of other tracks stay selected where
    // they are.
    if (after.count(ref.track) != 0 && ref.row >= row) ref.row += count;
    moved.insert(ref);
  }
  const bool changed = edits.changeTracks(after, "insert " + std::to_string(count) + " rows at row " +
                                                     std::to_string(row) + " in " + scopeWords(tracks));
  if (changed) selection.set(std::move(moved));
  return changed;
}

bool deleteTime(TrackEdits& edits, int first, int count, const std::vector<std::string>& tracks,
                KeySelection& selection) {
  if (count <= 0 || first < 0) return false;
  const int end = first + count;
  TrackKeys after;
  for (const std::string& name : scopeOf(edits, tracks)) {
    const SyncTrack* track = edits.track(name);
    if (track == nullptr) continue;
    std::vector<SyncKey> keys;
    for (SyncKey key : track->keys) {
      // Keys in [first, end) go and later ones move up: first 32 and count 8 remove rows 32 to 39
      // and move row 40 to 32.
      if (key.row >= first && key.row < end) continue;
      if (key.row >= end) key.row -= count;
      keys.push_back(key);
    }
    after[name] = std::move(keys);
  }
  std::set<KeyRef> kept;
  for (KeyRef ref : selection.keys()) {
    if (after.count(ref.track) != 0) {
      // Selected keys in the deleted rows leave the selection.
      if (ref.row >= first && ref.row < end) continue;
      if (ref.row >= end) ref.row -= count;
    }
    kept.insert(ref);
  }
  const bool changed = edits.changeTracks(after, "delete rows " + std::to_string(first) + " to " +
                                                     std::to_string(end - 1) + " in " + scopeWords(tracks));
  if (changed) selection.set(std::move(kept));
  return changed;
}

KeyDrag::KeyDrag(TrackEdits& edits, const KeySelection& selection, std::string verb) : selection_(selection) {
  selection_.prune(edits);
  what_ = verb + " " + keyCount(selection_.size());
  // before_ is taken once; each moveBy works from this copy, so repeated moves during one drag do
  // not add up.
  for (const std::string& name : selection_.tracks()) before_[name] = edits.track(name)->keys;
  firstRow_ = selection_.firstRow();
  edits.sealLastEdit();  // a drag never joins the step before it
}

int KeyDrag::rowDeltaFor(int anchorRow, double targetRow, int grid) {
  // Anchor 40 dragged to 45.3 on grid 8 snaps to 48, a delta of 8.
  return snappedRow(targetRow, grid) - anchorRow;
}

KeySelection KeyDrag::moveBy(TrackEdits& edits, int rowDelta, float valueDelta) {
  // The earliest selected key stops at row 0: with firstRow_ 16, a delta of -20 becomes -16.
  rowDelta = std::max(rowDelta, -firstRow_);
  rowDelta_ = rowDelta;
  TrackKeys after;
  std::set<KeyRef> moved;
  for (const auto& [name, keys] : before_) {
    std::vector<SyncKey> kept;
    std::vector<SyncKey> carried;
    for (const SyncKey& key : keys) {
      if (selection_.contains({name, key.row})) {
        carried.push_back({key.row + rowDelta, key.value + valueDelta, key.type});
      } else {
        kept.push_back(key);
      }
    }
    // Carried keys go in after the unselected ones, so a carried key replaces an unselected key on
    // the row it lands on.
    for (const SyncKey& key : carried) {
      putKey(kept, key);
      moved.insert({name, key.row});
    }
    after[name] = std::move(kept);
  }
  edits.changeTracks(after, what_, true);
  KeySelection result;
  result.set(std::move(moved));
  return result;
}

bool setSelectedKeys(TrackEdits& edits, const KeySelection& selection, std::optional<float> value,
                     std::optional<int> type) {
  // An unknown interpolation is refused before any track is touched.
  if (type && !isKnownInterpolation(*type)) return false;
  TrackKeys after;
  std::size_t count = 0;
  for (const std::string& name : selection.tracks()) {
    const SyncTrack* track = edits.track(name);
    if (track == nullptr) continue;
    std::vector<SyncKey> keys = track->keys;
    for (SyncKey& key : keys) {
      if (!selection.contains({name, key.row})) continue;
      if (value) key.value = *value;
      if (type) key.type = *type;
      // count gives the label the number of selected keys that exist.
      ++count;
    }
    after[name] = std::move(keys);
  }
  const std::string what = value && type ? "set " : value ? "set the value of " : "set the interpolation of ";
  return edits.changeTracks(after, what + keyCount(count));
}
