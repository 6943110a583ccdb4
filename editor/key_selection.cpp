/*
 * Implements KeySelection's queries over its ordered set of KeyRefs, which sorts by track name
 * first and row second.
 */
#include "editor/key_selection.h"

#include <algorithm>

#include "editor/track_edits.h"

void KeySelection::toggle(const KeyRef& key) {
  // erase returns how many it removed; zero means the key was absent, so it is added instead.
  if (!keys_.erase(key)) keys_.insert(key);
}

int KeySelection::firstRow() const {
  if (keys_.empty()) return 0;
  return std::min_element(keys_.begin(), keys_.end(), [](const KeyRef& a, const KeyRef& b) { return a.row < b.row; })
      ->row;
}

int KeySelection::lastRow() const {
  if (keys_.empty()) return 0;
  return std::max_element(keys_.begin(), keys_.end(), [](const KeyRef& a, const KeyRef& b) { return a.row < b.row; })
      ->row;
}

std::vector<std::string> KeySelection::tracks() const {
  std::vector<std::string> names;
  for (const KeyRef& key : keys_) {
    // The set orders by track first, so equal names are adjacent and comparing with the last one
    // pushed is enough to list each track once.
    if (names.empty() || names.back() != key.track) names.push_back(key.track);
  }
  return names;
}

void KeySelection::prune(const TrackEdits& edits) {
  // A key whose track and row no longer hold a key in the edits is dropped.
  std::erase_if(keys_, [&edits](const KeyRef& key) { return edits.keyAt(key.track, key.row) == nullptr; });
}
