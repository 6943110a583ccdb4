// The sync-track player: named tracks of keys (row, value, interpolation) read once from
// their track files (assets/track_file.h), and the value of a track at a fractional row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/track_file.h"

struct SyncTrack {
  std::string name;
  std::vector<SyncKey> keys;
  std::int32_t keyCount() const { return static_cast<std::int32_t>(keys.size()); }
};

// Where a device gets the bytes of a track file, by file name, and where they came from
// (the path or resource that a warning names); false when there is none.
using TrackFileSource = bool (*)(std::string fileName, std::vector<std::uint8_t>& bytes, std::string& origin);

struct SyncDevice {
  std::string baseName;
  std::vector<SyncTrack*> tracks;
  TrackFileSource loadFile;
  std::int32_t trackCount() const { return static_cast<std::int32_t>(tracks.size()); }
};

// A device with no tracks that reads the track files from the resources: the embedded
// copies, or the resource folder's.
SyncDevice* createSyncDevice(const std::string& baseName);
void destroySyncDevice(SyncDevice* device);

// Reads the keys of a track's file through the device. A missing file, or a broken one
// (said on stderr, with what is wrong), leaves `keys` empty.
TrackFileRead readTrackKeys(SyncDevice* device, const std::string& trackName, std::vector<SyncKey>& keys);

// The track of that name, created and loaded on first request. Never null.
SyncTrack* getTrack(SyncDevice* device, const std::string& name);
int find_track(const SyncDevice* device, const std::string& name);

// Index of the key at `row`, or -(insertion point) - 1.
int keySearch(const SyncTrack& track, std::int32_t row);
double trackValueAt(const SyncTrack& track, double row);
