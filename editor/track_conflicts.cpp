#include "editor/track_conflicts.h"

TrackConflicts::Outcome TrackConflicts::fileChanged(TrackEdits& edits, const std::string& name,
                                                    std::vector<SyncKey> theirs, bool gone) {
  const SyncTrack* track = edits.track(name);
  if (track == nullptr) return Outcome::InStep;
  theirs = orderedKeys(std::move(theirs));
  const bool hadConflict = pending_.erase(name) > 0;
  if (sameKeys(theirs, track->keys)) {
    // Nothing of the track's can be lost to the file now.
    edits.markSavedAs(name, std::move(theirs));
    return hadConflict ? Outcome::Settled : Outcome::InStep;
  }
  if (!hadConflict && !edits.isUnsaved(name)) {
    edits.replaceKeys(name, std::move(theirs), "reload");
    edits.markSaved(name);
    return Outcome::Reloaded;
  }
  // A file that is back with what the changes began from takes nothing from them; a file
  // that is gone always asks, since saving is then the only way it comes back.
  const std::vector<SyncKey>* saved = edits.savedKeys(name);
  if (!gone && saved != nullptr && sameKeys(*saved, theirs)) {
    return hadConflict ? Outcome::Settled : Outcome::InStep;
  }
  pending_[name] = {std::move(theirs), gone};
  return Outcome::Conflict;
}

bool TrackConflicts::keepMine(TrackEdits& edits, const std::string& name) {
  auto it = pending_.find(name);
  if (it == pending_.end()) return false;
  edits.markSavedAs(name, std::move(it->second.theirs));
  pending_.erase(it);
  return true;
}

bool TrackConflicts::takeTheirs(TrackEdits& edits, const std::string& name) {
  auto it = pending_.find(name);
  if (it == pending_.end()) return false;
  edits.replaceKeys(name, std::move(it->second.theirs), "take the file's keys of");
  edits.markSaved(name);
  pending_.erase(it);
  return true;
}

std::vector<std::string> TrackConflicts::settleAgreeing(TrackEdits& edits) {
  std::vector<std::string> settled;
  for (auto it = pending_.begin(); it != pending_.end();) {
    const SyncTrack* track = edits.track(it->first);
    if (track != nullptr && sameKeys(track->keys, it->second.theirs)) {
      edits.markSavedAs(it->first, std::move(it->second.theirs));
      settled.push_back(it->first);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  return settled;
}
