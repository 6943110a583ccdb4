// The sync-track player: named tracks of keys (row, value, interpolation) read once from
// track files, and the value of a track at a fractional row.
//
// Track file: little-endian int32 N, then N keys of int32 row, float32 value and int8
// interpolation type (0 hold, 1 linear, 2 smoothstep, 3 quadratic), rows ascending. The
// file of track "X" is baseName + "_X.track".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SyncKey {
  std::int32_t row;
  float value;
  std::int32_t type;
  bool operator==(const SyncKey&) const = default;
};

struct SyncTrack {
  std::string name;
  std::vector<SyncKey> keys;
  std::int32_t keyCount = 0;
};

using SyncOpen = void* (*)(const char* name, const char* mode);
using SyncRead = std::size_t (*)(void* destination, std::size_t elementSize, std::size_t count, void* stream);
using SyncClose = int (*)(void* stream);

struct SyncDevice {
  std::string baseName;
  std::vector<SyncTrack*> tracks;
  std::int32_t trackCount = 0;
  SyncOpen open;
  SyncRead read;
  SyncClose close;
};

// A device with no tracks that reads files from disk until other callbacks are set.
SyncDevice* createSyncDevice(const std::string& baseName);
void setStreamCallbacks(SyncDevice* device, SyncOpen open, SyncRead read, SyncClose close);
void destroySyncDevice(SyncDevice* device);

// The file a device of that base name reads for a track: baseName + "_" + name + ".track".
std::string trackFileName(const std::string& baseName, const std::string& trackName);

enum class TrackFileRead { Read, Missing, Broken };
// Reads the keys of a track's file through the device's callbacks. A missing file, or one
// that ends before its N keys (said on stderr), leaves `keys` empty.
TrackFileRead readTrackKeys(SyncDevice* device, const std::string& trackName, std::vector<SyncKey>& keys);
// The keys of a whole track file's bytes; Broken (and no keys) when they end before N keys.
TrackFileRead decodeTrackFile(std::span<const std::uint8_t> bytes, std::vector<SyncKey>& keys);

// The bytes of a track file holding these keys.
std::vector<std::uint8_t> encodeTrackFile(const std::vector<SyncKey>& keys);

// The track of that name, created and loaded on first request. Never null.
SyncTrack* getTrack(SyncDevice* device, const std::string& name);
int find_track(const SyncDevice* device, const std::string& name);

// Index of the key at `row`, or -(insertion point) - 1.
int keySearch(const SyncTrack& track, std::int32_t row);
double trackValueAt(const SyncTrack& track, double row);
