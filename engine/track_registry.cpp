/*
 * Keeps one sync device and a name-to-track map in file-level state: registerTrack asks the device
 * for a track once per name, and every later lookup and handle points at that same track.
 */
#include "engine/track_registry.h"

#include "core/demo_state.h"
#include "core/fatal_error.h"
#include "engine/music.h"

namespace {
SyncDevice* syncDevice = nullptr;
std::map<std::string, SyncTrack*> trackRegistry;
}  // namespace

void createTrackDevice(TrackCut cut) {
  syncDevice = createSyncDevice(trackBaseName(cut));
}

// The map is cleared before the device goes, so it never holds tracks of a destroyed device.
void destroyTrackDevice() {
  trackRegistry.clear();
  destroySyncDevice(syncDevice);
  syncDevice = nullptr;
}

SyncDevice* trackDevice() { return syncDevice; }

TrackHandle registerTrack(std::string_view name) {
  std::string key(name);
  auto it = trackRegistry.find(key);
  if (it == trackRegistry.end()) it = trackRegistry.emplace(key, getTrack(syncDevice, key)).first;
  return TrackHandle(*it->second);
}

TrackHandle trackNamed(std::string_view name) {
  auto it = trackRegistry.find(std::string(name));
  if (it == trackRegistry.end()) fatalErrorLine(1, "sync track \"" + std::string(name) + "\" was never registered");
  return TrackHandle(*it->second);
}

float trackValueNow(TrackHandle track) { return trackValueAtPosition(track, musicPosition()); }

// Seconds divided by rowDuration give a fractional row, which trackValueAt reads; a default handle
// ends the process.
float trackValueAtPosition(TrackHandle track, double musicSeconds) {
  if (track.track() == nullptr) fatalErrorLine(1, "a sync track was read that was never registered");
  const double row = musicSeconds / static_cast<double>(rowDuration);
  return static_cast<float>(trackValueAt(*track.track(), row));
}

const std::map<std::string, SyncTrack*>& registeredTracks() { return trackRegistry; }
