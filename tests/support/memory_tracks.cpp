/*
 * Keeps track files in a map keyed by file name and installs loadMemoryFile as the loader of a
 * freshly created track device, so tracks load from the map. setTrackValue either seeds a file and
 * registers the track, or overwrites the keys of a track already registered.
 */
#include "support/memory_tracks.h"

#include <map>

#include "engine/track_registry.h"

namespace {

std::map<std::string, std::vector<std::uint8_t>> files;

}  // namespace

void clearMemoryFiles() { files.clear(); }

// Replaces any bytes stored earlier under the same name.
void setMemoryFile(const std::string& fileName, std::vector<std::uint8_t> bytes) { files[fileName] = std::move(bytes); }

bool loadMemoryFile(std::string fileName, std::vector<std::uint8_t>& bytes, std::string& origin) {
  auto it = files.find(fileName);
  if (it == files.end()) return false;
  // Copies the bytes, so the map still holds them for the next load.
  bytes = it->second;
  origin = fileName;
  return true;
}

void useMemoryTracks() {
  // The map is emptied before the new device exists, so that device starts with no files.
  files.clear();
  destroyTrackDevice();
  createTrackDevice();
  trackDevice()->loadFile = loadMemoryFile;
}

void setMemoryTrack(const std::string& name, const std::vector<SyncKey>& keys) {
  setMemoryFile("sync_" + name + ".track", encodeTrackFile(keys));
}

void setTrackValue(const std::string& name, float value) {
  auto it = registeredTracks().find(name);
  if (it == registeredTracks().end()) {
    // The file is placed before registerTrack, as setMemoryTrack requires.
    setMemoryTrack(name, {{0, value, 0}});
    registerTrack(name);
    return;
  }
  it->second->keys = {{0, value, 0}};
}
