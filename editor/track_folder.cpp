#include "editor/track_folder.h"

#include <fstream>
#include <iterator>

#include "editor/atomic_file.h"

namespace {

bool readKeys(const std::filesystem::path& path, std::vector<SyncKey>& keys) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return decodeTrackFile(bytes, keys) == TrackFileRead::Read;
}

}  // namespace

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
    if (!writeFileAtomically(fileOf(name), encodeTrackFile(track->keys), message)) return false;
    edits.markSaved(name);
    discardAutosave(name);
    ++written;
  }
  message = "saved " + trackCount(written) + " to " + root_.string();
  return true;
}

int TrackFolder::load(TrackEdits& edits, std::string& message) const {
  std::size_t read = 0;
  std::string skipped;
  for (const auto& [name, track] : edits.tracks()) {
    std::vector<SyncKey> keys;
    if (!readKeys(fileOf(name), keys)) {
      skipped += (skipped.empty() ? "" : ", ") + name;
      continue;
    }
    edits.replaceKeys(name, std::move(keys), "load");
    edits.markSaved(name);
    ++read;
  }
  message = "loaded " + trackCount(read) + " from " + root_.string();
  if (!skipped.empty()) message += " (none or broken: " + skipped + ")";
  return static_cast<int>(read);
}

bool TrackFolder::autosave(const TrackEdits& edits, std::string& message) const {
  for (const std::string& name : edits.unsavedTracks()) {
    if (!writeFileAtomically(autosaveOf(name), encodeTrackFile(edits.track(name)->keys), message)) return false;
  }
  return true;
}

int TrackFolder::restoreAutosaves(TrackEdits& edits) const {
  int restored = 0;
  for (const auto& [name, track] : edits.tracks()) {
    std::vector<SyncKey> keys;
    if (readKeys(autosaveOf(name), keys) && edits.replaceKeys(name, std::move(keys), "restore the autosave of")) {
      ++restored;
    }
  }
  return restored;
}
