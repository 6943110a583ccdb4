/*
 * Implements the undoable track model. Each single-track edit copies the track's sorted keys,
 * changes the copy and passes it through apply to changeTracks. changeTracks records a Step
 * holding every touched track's keys before and after, and only then puts the new keys on the live
 * tracks. Undo and redo move whole Steps between two stacks and copy the before or after keys
 * back. lastOpen_ lets a run of mergeable changes grow one Step until sealLastEdit, undo or redo
 * closes it. The saved keys are a separate copy per track, compared with sameKeys to tell which
 * tracks are unsaved.
 */
#include "editor/track_edits.h"

#include <algorithm>
#include <cstring>

namespace {

// Compares a key with a bare row for lower_bound, so it only finds the right place when the keys
// are sorted by row.
auto rowOrder = [](const SyncKey& key, int row) { return key.row < row; };

// lower_bound lands on the first key whose row is not below `row`, and only an exact match counts:
// with rows {0, 32, 96}, row 40 lands on 96 and gives end().
std::vector<SyncKey>::iterator findRow(std::vector<SyncKey>& keys, int row) {
  auto it = std::lower_bound(keys.begin(), keys.end(), row, rowOrder);
  return it != keys.end() && it->row == row ? it : keys.end();
}

// Builds undo labels: ("insert", 96, "primaryScene") gives "insert key 96 of primaryScene".
std::string keyWords(const std::string& verb, int row, const std::string& track) {
  return verb + " key " + std::to_string(row) + " of " + track;
}

}  // namespace

bool sameKeys(const std::vector<SyncKey>& a, const std::vector<SyncKey>& b) {
  // The value is compared by its bits, so a NaN value equals itself and 0.0 differs from -0.0,
  // which float == would get the other way round; the no-change and unsaved checks all rest on
  // this.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const SyncKey& x, const SyncKey& y) {
           return x.row == y.row && x.type == y.type && std::memcmp(&x.value, &y.value, sizeof x.value) == 0;
         });
}

// Every held track gets a saved copy here, so a new model reports no track as unsaved.
TrackEdits::TrackEdits(std::map<std::string, SyncTrack*> tracks) : tracks_(std::move(tracks)) { markSaved(); }

// Const but hands out a mutable pointer: the model only holds pointers to tracks it does not own;
// null for a name not held.
SyncTrack* TrackEdits::mutableTrack(const std::string& name) const {
  auto it = tracks_.find(name);
  return it == tracks_.end() ? nullptr : it->second;
}

const SyncTrack* TrackEdits::track(const std::string& name) const { return mutableTrack(name); }

const SyncKey* TrackEdits::keyAt(const std::string& name, int row) const {
  SyncTrack* t = mutableTrack(name);
  if (t == nullptr) return nullptr;
  auto it = findRow(t->keys, row);
  return it == t->keys.end() ? nullptr : &*it;
}

bool TrackEdits::apply(const std::string& name, std::vector<SyncKey> after, const std::string& what, bool mergeable) {
  if (mutableTrack(name) == nullptr) return false;
  return changeTracks({{name, std::move(after)}}, what, mergeable);
}

bool TrackEdits::mergesWithLast(const std::map<std::string, std::vector<SyncKey>>& keys,
                                const std::string& what) const {
  // Merging needs an open last step with the same label over the same tracks; both the map and the
  // step's changes are in name order, so walking them side by side is enough.
  if (!lastOpen_ || undo_.empty() || undo_.back().what != what) return false;
  const std::vector<TrackChange>& changes = undo_.back().changes;
  if (changes.size() != keys.size()) return false;
  auto change = changes.begin();
  for (const auto& [name, after] : keys) {
    if (change->track != name) return false;
    ++change;
  }
  return true;
}

bool TrackEdits::changeTracks(const std::map<std::string, std::vector<SyncKey>>& keys, const std::string& what,
                              bool mergeable) {
  // Names the model does not hold are dropped here, so a change naming one unknown track still
  // applies to the rest.
  std::map<std::string, std::vector<SyncKey>> held;
  for (const auto& [name, after] : keys) {
    if (mutableTrack(name) != nullptr) held.emplace(name, after);
  }
  // When no held track would change, nothing is recorded and the redo list survives.
  const bool changes = std::any_of(held.begin(), held.end(), [this](const auto& entry) {
    return !sameKeys(mutableTrack(entry.first)->keys, entry.second);
  });
  if (!changes) return false;
  if (mergeable && mergesWithLast(held, what)) {
    // A drag: the step keeps where the run began and takes where it is now.
    auto change = undo_.back().changes.begin();
    // Walking the changes in step with `held` relies on mergesWithLast having checked the same
    // names in the same order; each change keeps its `before`.
    for (auto& [name, after] : held) (change++)->after = after;
  } else {
    Step step{{}, what};
    for (auto& [name, after] : held) {
      // A track this step leaves as it is still belongs to it: a drag may change it later.
      step.changes.push_back({name, mutableTrack(name)->keys, after});
    }
    undo_.push_back(std::move(step));
  }
  // A real change makes the redone steps meaningless, as they start from keys the tracks no longer
  // have.
  redo_.clear();
  // A non-mergeable change closes the run, so a drag right after it starts a new step even when
  // the label matches.
  lastOpen_ = mergeable;
  // The keys are assigned last, since the new step copied its `before` from these very tracks.
  for (auto& [name, after] : held) mutableTrack(name)->keys = std::move(after);
  return true;
}

void TrackEdits::sealLastEdit() {
  if (lastOpen_ && !undo_.empty()) {
    const std::vector<TrackChange>& changes = undo_.back().changes;
    // A run that came back to its start, such as a value dragged from 1.0 to 2.0 and back to 1.0,
    // has before equal to after everywhere, and the step is dropped so no undo does nothing.
    if (std::all_of(changes.begin(), changes.end(),
                    [](const TrackChange& change) { return sameKeys(change.before, change.after); })) {
      undo_.pop_back();
    }
  }
  lastOpen_ = false;
}

bool TrackEdits::setKey(const std::string& name, SyncKey key) {
  SyncTrack* t = mutableTrack(name);
  // An unknown interpolation is refused before anything is copied; the label says "set" when the
  // row already had a key and "insert" otherwise.
  if (t == nullptr || !isKnownInterpolation(key.type)) return false;
  std::vector<SyncKey> keys = t->keys;
  auto it = std::lower_bound(keys.begin(), keys.end(), key.row, rowOrder);
  const bool replaces = it != keys.end() && it->row == key.row;
  if (replaces) {
    *it = key;
  } else {
    keys.insert(it, key);
  }
  return apply(name, std::move(keys), keyWords(replaces ? "set" : "insert", key.row, name), false);
}

bool TrackEdits::deleteKey(const std::string& name, int row) {
  SyncTrack* t = mutableTrack(name);
  if (t == nullptr) return false;
  std::vector<SyncKey> keys = t->keys;
  auto it = findRow(keys, row);
  if (it == keys.end()) return false;
  keys.erase(it);
  return apply(name, std::move(keys), keyWords("delete", row, name), false);
}

bool TrackEdits::moveKey(const std::string& name, int fromRow, int toRow) {
  SyncTrack* t = mutableTrack(name);
  if (t == nullptr || fromRow == toRow) return false;
  std::vector<SyncKey> keys = t->keys;
  auto it = findRow(keys, fromRow);
  // The move is refused when the target row holds a key, so it never overwrites one; erasing and
  // reinserting at lower_bound keeps the order: rows {0, 32, 96} with 0 moved to 64 become {32,
  // 64, 96}.
  if (it == keys.end() || findRow(keys, toRow) != keys.end()) return false;
  SyncKey key = *it;
  keys.erase(it);
  key.row = toRow;
  keys.insert(std::lower_bound(keys.begin(), keys.end(), toRow, rowOrder), key);
  return apply(name, std::move(keys),
               "move key " + std::to_string(fromRow) + " of " + name + " to " + std::to_string(toRow), false);
}

bool TrackEdits::setValue(const std::string& name, int row, float value) {
  SyncTrack* t = mutableTrack(name);
  if (t == nullptr) return false;
  std::vector<SyncKey> keys = t->keys;
  auto it = findRow(keys, row);
  if (it == keys.end()) return false;
  it->value = value;
  // The only single-key change passed as mergeable, so repeated value edits of one row of one
  // track, which share a label, stay one step.
  return apply(name, std::move(keys), keyWords("change the value of", row, name), true);
}

bool TrackEdits::setType(const std::string& name, int row, int type) {
  SyncTrack* t = mutableTrack(name);
  if (t == nullptr || !isKnownInterpolation(type)) return false;
  std::vector<SyncKey> keys = t->keys;
  auto it = findRow(keys, row);
  if (it == keys.end()) return false;
  it->type = type;
  return apply(name, std::move(keys), keyWords("change the interpolation of", row, name), false);
}

std::vector<SyncKey> orderedKeys(std::vector<SyncKey> keys) {
  // stable_sort keeps the input order among keys on one row and unique keeps the first of each
  // run, so of two keys listed for row 8 the first one wins.
  std::stable_sort(keys.begin(), keys.end(), [](const SyncKey& a, const SyncKey& b) { return a.row < b.row; });
  keys.erase(std::unique(keys.begin(), keys.end(), [](const SyncKey& a, const SyncKey& b) { return a.row == b.row; }),
             keys.end());
  return keys;
}

bool TrackEdits::replaceKeys(const std::string& name, std::vector<SyncKey> keys, const std::string& what) {
  // Input from files may be unsorted or hold duplicate rows, so it is ordered before apply; the
  // track's name ends the label, as in "load primaryScene".
  return apply(name, orderedKeys(std::move(keys)), what + " " + name, false);
}

std::string TrackEdits::undoLabel() const { return undo_.empty() ? "" : undo_.back().what; }
std::string TrackEdits::redoLabel() const { return redo_.empty() ? "" : redo_.back().what; }

bool TrackEdits::undo() {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // Steps only hold tracks that were held when they were made, and tracks_ is set only by the
  // constructor, so mutableTrack finds each of them here.
  for (const TrackChange& change : step.changes) mutableTrack(change.track)->keys = change.before;
  redo_.push_back(std::move(step));
  // Closing the run keeps a later drag from merging into the step that is now last on the undo
  // list.
  lastOpen_ = false;
  return true;
}

bool TrackEdits::redo() {
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  for (const TrackChange& change : step.changes) mutableTrack(change.track)->keys = change.after;
  undo_.push_back(std::move(step));
  lastOpen_ = false;
  return true;
}

std::vector<std::string> TrackEdits::unsavedTracks() const {
  std::vector<std::string> names;
  for (const auto& [name, track] : tracks_) {
    if (isUnsaved(name)) names.push_back(name);
  }
  return names;
}

bool TrackEdits::isUnsaved(const std::string& name) const {
  const SyncTrack* t = track(name);
  if (t == nullptr) return false;
  auto it = saved_.find(name);
  // A held track without a saved copy would count as unsaved; the constructor gives each one a
  // copy, so the comparison decides.
  return it == saved_.end() || !sameKeys(it->second, t->keys);
}

void TrackEdits::markSaved() {
  for (const auto& [name, track] : tracks_) saved_[name] = track->keys;
}

void TrackEdits::markSaved(const std::string& name) {
  if (const SyncTrack* t = track(name)) saved_[name] = t->keys;
}

void TrackEdits::markSavedAs(const std::string& name, std::vector<SyncKey> keys) {
  // The saved copy may differ from the live keys here, so the track stays unsaved until they
  // agree; names not held are ignored.
  if (track(name) != nullptr) saved_[name] = std::move(keys);
}

const std::vector<SyncKey>* TrackEdits::savedKeys(const std::string& name) const {
  auto it = saved_.find(name);
  return it == saved_.end() ? nullptr : &it->second;
}
