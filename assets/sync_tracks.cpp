/*
 * Keeps a device's tracks as heap objects the device owns, and fills each track's keys from its
 * file the first time getTrack asks for it. It also gives a track's value at a fractional row.
 * Files come through the device's loadFile, which createSyncDevice points at the resources, and
 * destroySyncDevice frees every track getTrack made.
 */
#include "assets/sync_tracks.h"

#include <cmath>

#include "assets/resources.h"
#include "core/warning.h"

TrackFileRead readTrackKeys(SyncDevice* device, const std::string& trackName, std::vector<SyncKey>& keys) {
  keys.clear();
  const std::string fileName = trackFileName(device->baseName, trackName);
  std::vector<std::uint8_t> bytes;
  std::string origin;
  // A missing file gets no warning; the track just stays empty.
  if (!device->loadFile(fileName, bytes, origin)) return TrackFileRead::Missing;
  const TrackFileRead read = decodeTrackFile(bytes, keys);
  if (read == TrackFileRead::Broken) {
    warn("sync track file %s %s; track left empty", origin.c_str(), trackFileProblem(bytes).c_str());
  }
  return read;
}

SyncDevice* createSyncDevice(const std::string& baseName) {
  auto* device = new SyncDevice;
  device->baseName = baseName;
  device->loadFile = [](std::string fileName, std::vector<std::uint8_t>& bytes, std::string& origin) {
    return loadResourceFile(std::move(fileName), bytes, origin);
  };
  return device;
}

void destroySyncDevice(SyncDevice* device) {
  if (device == nullptr) return;
  for (SyncTrack* track : device->tracks) delete track;
  delete device;
}

// A linear scan by exact name; -1 when no track has it.
int find_track(const SyncDevice* device, const std::string& name) {
  for (int i = 0; i < device->trackCount(); ++i) {
    if (device->tracks[i]->name == name) return i;
  }
  return -1;
}

SyncTrack* getTrack(SyncDevice* device, const std::string& name) {
  const int index = find_track(device, name);
  if (index >= 0) return device->tracks[index];
  auto* track = new SyncTrack;
  track->name = name;
  device->tracks.push_back(track);
  // A missing or broken file leaves the track without keys.
  readTrackKeys(device, name, track->keys);
  return track;
}

int keySearch(const SyncTrack& track, std::int32_t row) {
  int lo = 0;
  int hi = track.keyCount();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (track.keys[mid].row < row) {
      lo = mid + 1;
    } else if (track.keys[mid].row > row) {
      hi = mid;
    } else {
      return mid;
    }
  }
  // On a miss lo is the first key past `row`: for key rows 0, 10, 20 and row 15, lo ends at 2 and
  // the result is -3.
  return -lo - 1;
}

double trackValueAt(const SyncTrack& track, double row) {
  if (track.keyCount() == 0) return 0.0;
  int i = keySearch(track, static_cast<std::int32_t>(std::floor(row)));
  // A miss becomes the index of the last key before the row: -3 turns into 1, the key at row 10. A
  // row before the first key gives -1 - 1 + 1 = -1.
  if (i < 0) i = -i - 2;
  if (i < 0) return track.keys[0].value;
  // On or past the last key, the value holds at the last key's.
  if (i > track.keyCount() - 2) return track.keys[track.keyCount() - 1].value;
  const SyncKey& a = track.keys[i];
  const SyncKey& b = track.keys[i + 1];
  // In doubles throughout: rows far apart differ by more than an int holds.
  const double t = (row - a.row) / (static_cast<double>(b.row) - a.row);
  const double d = static_cast<double>(b.value - a.value);
  switch (static_cast<Interpolation>(a.type)) {
    case Interpolation::Hold: return a.value;
    case Interpolation::Linear: return a.value + d * t;
    // t * t * (3 - 2t) eases in and out; at t = 0.5 it gives 0.5.
    case Interpolation::Smoothstep: return a.value + d * (t * t * (3 - 2 * t));
    case Interpolation::Quadratic: return a.value + d * std::pow(t, 2.0);
  }
  return 0.0;  // unknown interpolation: a data error
}
