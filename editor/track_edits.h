// The editor's model of the sync tracks: the live tracks the demo reads, changed key by key
// or many keys of many tracks at once. Every change acts on the tracks at once (the next
// frame shows it) and is one step of an undo list, however many tracks it touched; the
// model also knows which tracks differ from what was last saved or loaded.
//
// Tracks are named as the demo asks for them. Keys stay sorted by row, one key a row.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/sync_tracks.h"

class TrackEdits {
 public:
  // The tracks to edit, by name; they must outlive the model. Their keys now count as saved.
  explicit TrackEdits(std::map<std::string, SyncTrack*> tracks);

  const std::map<std::string, SyncTrack*>& tracks() const { return tracks_; }
  // Null for a name the model does not hold.
  const SyncTrack* track(const std::string& name) const;
  // The key at exactly that row, or null.
  const SyncKey* keyAt(const std::string& track, int row) const;

  // The changes. Each returns false, and changes nothing, when it does not apply: no such
  // track, no key at the row, the target row taken, an unknown interpolation, or nothing to change.
  bool setKey(const std::string& track, SyncKey key);  // inserts, or replaces the key at its row
  bool deleteKey(const std::string& track, int row);
  bool moveKey(const std::string& track, int fromRow, int toRow);
  // A run of value changes of one key (a drag) is one step of undo, until sealLastEdit().
  bool setValue(const std::string& track, int row, float value);
  bool setType(const std::string& track, int row, int type);
  // All keys at once (a load, a reload from disk); `what` names the step.
  bool replaceKeys(const std::string& track, std::vector<SyncKey> keys, const std::string& what);
  // New keys for several tracks as one step named `what` (a move of a selection, a paste,
  // time inserted). Tracks the model does not hold are left out; false when nothing
  // changes. With `mergeable`, a run of such changes with the same name over the same
  // tracks (a drag) stays one step until sealLastEdit().
  bool changeTracks(const std::map<std::string, std::vector<SyncKey>>& keys, const std::string& what,
                    bool mergeable = false);
  // Ends a run of changes: the next one starts a step of its own. A run that came back to
  // where it began leaves no step.
  void sealLastEdit();

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // What the next undo or redo would do ("insert key 96 of primaryScene"); empty when none.
  std::string undoLabel() const;
  std::string redoLabel() const;
  bool undo();
  bool redo();

  // Tracks whose keys differ from the last save or load, in name order.
  std::vector<std::string> unsavedTracks() const;
  bool hasUnsaved() const { return !unsavedTracks().empty(); }
  bool isUnsaved(const std::string& track) const;
  // The tracks as they are now have been written (or read) there.
  void markSaved();
  void markSaved(const std::string& track);
  // The track's file holds `keys` now, whatever the track has (another program wrote it).
  void markSavedAs(const std::string& track, std::vector<SyncKey> keys);
  // What the track had at its last save or load; null for a name the model does not hold.
  const std::vector<SyncKey>* savedKeys(const std::string& track) const;

 private:
  struct TrackChange {
    std::string track;
    std::vector<SyncKey> before;
    std::vector<SyncKey> after;
  };
  struct Step {
    std::vector<TrackChange> changes;  // in name order
    std::string what;
  };

  SyncTrack* mutableTrack(const std::string& name) const;
  bool apply(const std::string& track, std::vector<SyncKey> after, const std::string& what, bool mergeable);
  // True when the last step is open to a change named `what` of exactly these tracks.
  bool mergesWithLast(const std::map<std::string, std::vector<SyncKey>>& keys, const std::string& what) const;

  std::map<std::string, SyncTrack*> tracks_;
  std::map<std::string, std::vector<SyncKey>> saved_;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  bool lastOpen_ = false;  // the last step may still take value changes of its key
};

// Keys equal row for row, value for value (bit for bit) and type for type.
bool sameKeys(const std::vector<SyncKey>& a, const std::vector<SyncKey>& b);
// The keys as a track holds them: sorted by row, the first of several on one row kept.
std::vector<SyncKey> orderedKeys(std::vector<SyncKey> keys);
