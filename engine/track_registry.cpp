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

void destroyTrackDevice() {
  trackRegistry.clear();
  destroySyncDevice(syncDevice);
  syncDevice = nullptr;
}

SyncDevice* trackDevice() { return syncDevice; }

void registerTrack(const std::string& name) {
  if (trackRegistry.count(name) != 0) return;
  trackRegistry[name] = getTrack(syncDevice, name);
}

float trackValueNow(const std::string& name) {
  auto it = trackRegistry.find(name);
  if (it == trackRegistry.end()) {
    fatalErrorLine(1, "sync track \"" + name + "\" was never registered");
  }
  const double row = musicPosition() / static_cast<double>(rowDuration);
  return static_cast<float>(trackValueAt(*it->second, row));
}

const std::map<std::string, SyncTrack*>& registeredTracks() { return trackRegistry; }
