/*
 * Maps tracks to files under the root and moves keys between those files and a TrackEdits model.
 * Every read goes through readKeys, which tells a missing file (empty problem) from one refused or
 * undecodable (problem text). load and restoreAutosaves use that split to decide between just
 * naming the track and reporting it or setting the file aside. save and load remove the autosaves
 * of the tracks they leave equal to their files, and autosave writes only the unsaved tracks.
 */
#include "editor/track_folder.h"

#include "assets/data_file.h"
#include "editor/atomic_file.h"

namespace {

// The keys of a track file; false with what is wrong in `problem` ("" when there is no file).
bool readKeys(const std::filesystem::path& path, std::vector<SyncKey>& keys, std::string& problem) {
  const DataFile file = readDataFile(path, DataFileKind::Track);
  if (file.state == DataFileState::Missing) {
    // Callers read an empty problem as "no file", so it is cleared here.
    problem.clear();
    return false;
  }
  if (file.state == DataFileState::Refused) {
    problem = "cannot be read: " + file.reason;
    return false;
  }
  if (decodeTrackFile(file.bytes, keys) == TrackFileRead::Read) return true;
  // The bytes were read but not decoded; trackFileProblem says what is wrong with them.
  problem = trackFileProblem(file.bytes);
  return false;
}

}  // namespace

// trackCount(0) gives "0 tracks"; only exactly one takes the singular.
std::string trackCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " track" : " tracks"); }

TrackFolder::TrackFolder(std::filesystem::path root, TrackPath trackPath)
    : root_(std::move(root)), trackPath_(std::move(trackPath)) {}

std::filesystem::path TrackFolder::autosaveOf(const std::string& trackName) const {
  std::filesystem::path path = fileOf(trackName);
  path += ".autosave";
  return path;
}

void TrackFolder::discardAutosave(const std::string& trackName) const {
  std::error_code error;
  std::filesystem::remove(autosaveOf(trackName), error);
}

bool TrackFolder::save(TrackEdits& edits, std::string& message) const {
  std::size_t written = 0;
  for (const auto& [name, track] : edits.tracks()) {
    // Every track is written, not just the unsaved ones; on a failure `message` holds the write
    // error and the later tracks stay as they were.
    if (!writeFileAtomically(fileOf(name), encodeTrackFile(track->keys), message)) return false;
    // Marking each track right after its own write means a failure partway leaves the earlier ones
    // correctly saved.
    edits.markSaved(name);
    discardAutosave(name);
    ++written;
  }
  message = "saved " + trackCount(written) + " to " + root_.string();
  return true;
}

int TrackFolder::load(TrackEdits& edits, std::string& message) const {
  std::size_t read = 0;
  std::string missing;  // "a, b"
  std::string broken;   // "a, whose file is empty; b, whose file cannot be read: …"
  for (const auto& [name, track] : edits.tracks()) {
    std::vector<SyncKey> keys;
    std::string problem;
    // Missing and broken files build separate lists, giving e.g. "loaded 2 tracks from data; no
    // file for a; left out b, whose file is empty".
    if (!readKeys(fileOf(name), keys, problem)) {
      if (problem.empty()) {
        missing += (missing.empty() ? "" : ", ") + name;
      } else {
        broken += (broken.empty() ? "" : "; ") + name + ", whose file " + problem;
      }
      continue;
    }
    // replaceKeys returns false for keys that did not change, yet the track is still marked saved
    // and counted as read.
    edits.replaceKeys(name, std::move(keys), "load");
    edits.markSaved(name);
    // The track holds its file's keys now: an autosave of the changes it gave up would
    // bring them back at the next start. (Undoing the load makes them unsaved again, and
    // the next autosave keeps them.)
    discardAutosave(name);
    ++read;
  }
  message = "loaded " + trackCount(read) + " from " + root_.string();
  if (!missing.empty()) message += "; no file for " + missing;
  if (!broken.empty()) message += "; left out " + broken;
  return static_cast<int>(read);
}

bool TrackFolder::autosave(const TrackEdits& edits, std::string& message) const {
  for (const std::string& name : edits.unsavedTracks()) {
    if (!writeFileAtomically(autosaveOf(name), encodeTrackFile(edits.track(name)->keys), message)) return false;
  }
  return true;
}

int TrackFolder::restoreAutosaves(TrackEdits& edits, std::vector<std::string>& problems) const {
  int restored = 0;
  for (const auto& [name, track] : edits.tracks()) {
    std::vector<SyncKey> keys;
    std::string problem;
    if (readKeys(autosaveOf(name), keys, problem)) {
      // Counted only when the keys changed, so an autosave equal to the track leaves no step; the
      // track is not marked saved and stays unsaved.
      if (edits.replaceKeys(name, std::move(keys), "restore the autosave of")) ++restored;
    } else if (!problem.empty()) {
      // A missing autosave is the usual case and says nothing; only an unreadable or broken one is
      // set aside.
      problems.push_back(setAside(name, problem));
    }
  }
  return restored;
}

std::filesystem::path TrackFolder::brokenAutosaveName(const std::string& trackName) const {
  const std::filesystem::path autosave = autosaveOf(trackName);
  // Takes the first free number: with .broken-1 and .broken-2 present, .broken-3 is chosen.
  for (int n = 1;; ++n) {
    std::filesystem::path aside = autosave;
    aside += ".broken-" + std::to_string(n);
    std::error_code error;
    // symlink_status: a link to nothing still takes the name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) return aside;
  }
}

std::string TrackFolder::setAside(const std::string& trackName, const std::string& problem) const {
  const std::filesystem::path autosave = autosaveOf(trackName);
  const std::filesystem::path aside = brokenAutosaveName(trackName);
  std::error_code error;
  // The error_code form does not throw; on failure the file stays put and the line returned says
  // so.
  std::filesystem::rename(autosave, aside, error);
  const std::string what = "the autosave " + autosave.string() + " " + problem;
  if (error) return what + "; it stays where it is, as it cannot be renamed: " + error.message();
  return what + "; moved it aside to " + aside.string() + ", " + trackName + " keeps its keys";
}
