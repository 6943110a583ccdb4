// Track files that change on disk while their tracks have unsaved changes: another editor
// saved the same folder, a checkout rewrote it, the file or the whole folder was removed.
// A file never replaces changes that are not saved: the track keeps them (the demo plays
// them, their autosave keeps them), and the conflict waits for the user's choice:
//   keep mine:   the file's keys become what the track is compared with, so it stays
//                unsaved and the next save writes it over the file (or makes the file again);
//   take theirs: the file's keys replace the track's, as a step that undo takes back.
// A track without unsaved changes takes the file's keys as before, and a conflict ends by
// itself once the track and the file agree again (the folder put back as it was, or the
// same keys saved by the other editor).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editor/track_edits.h"

struct TrackConflict {
  std::vector<SyncKey> theirs;  // what the file holds; the program's own copy once it is gone
  bool gone = false;            // the file (or its folder) was removed
};

class TrackConflicts {
 public:
  enum class Outcome {
    Reloaded,  // no unsaved changes: the track took the file's keys
    InStep,    // nothing to choose: the file holds the track's keys, or what its changes began from
    Settled,   // as InStep, and that ended a conflict
    Conflict,  // the track keeps its unsaved changes; the user chooses
  };

  // The track's file changed on disk, and holds `theirs` now.
  Outcome fileChanged(TrackEdits& edits, const std::string& track, std::vector<SyncKey> theirs, bool gone);
  // The user's choice; false when the track has no conflict.
  bool keepMine(TrackEdits& edits, const std::string& track);
  bool takeTheirs(TrackEdits& edits, const std::string& track);
  // Ends the conflicts of tracks that now hold what their files hold (an edit, undo or load
  // made them agree), and returns their names.
  std::vector<std::string> settleAgreeing(TrackEdits& edits);

  const std::map<std::string, TrackConflict>& pending() const { return pending_; }
  bool has(const std::string& track) const { return pending_.count(track) != 0; }
  bool empty() const { return pending_.empty(); }

 private:
  std::map<std::string, TrackConflict> pending_;
};
