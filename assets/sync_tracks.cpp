#include "assets/sync_tracks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void* openFile(const char* name, const char* mode) { return std::fopen(name, mode); }
std::size_t readFile(void* destination, std::size_t size, std::size_t count, void* stream) {
  return std::fread(destination, size, count, static_cast<std::FILE*>(stream));
}
int closeFile(void* stream) { return std::fclose(static_cast<std::FILE*>(stream)); }

// The whole stream. The read callback answers in bytes for resource streams and in
// elements for files, so ask for single bytes.
std::vector<std::uint8_t> readAll(SyncDevice* device, void* stream) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  for (std::size_t n; (n = device->read(chunk, 1, sizeof chunk, stream)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  return bytes;
}

// Fills the track's keys from its file. A missing file leaves the track empty; a file
// that ends before its N keys (or claims an impossible N) is read as empty, with a warning.
void loadKeys(SyncDevice* device, SyncTrack* track) {
  std::vector<SyncKey> keys;
  readTrackKeys(device, track->name, keys);
  track->keys = std::move(keys);
  track->keyCount = static_cast<std::int32_t>(track->keys.size());
}

}  // namespace

std::string trackFileName(const std::string& baseName, const std::string& trackName) {
  return baseName + "_" + trackName + ".track";
}

TrackFileRead readTrackKeys(SyncDevice* device, const std::string& trackName, std::vector<SyncKey>& keys) {
  keys.clear();
  const std::string fileName = trackFileName(device->baseName, trackName);
  void* stream = device->open(fileName.c_str(), "rb");
  if (stream == nullptr) return TrackFileRead::Missing;
  const std::vector<std::uint8_t> bytes = readAll(device, stream);
  device->close(stream);
  const TrackFileRead read = decodeTrackFile(bytes, keys);
  if (read == TrackFileRead::Broken) {
    std::fprintf(stderr, "warning: sync track file %s is shorter than its key count says; track left empty\n",
                 fileName.c_str());
  }
  return read;
}

TrackFileRead decodeTrackFile(std::span<const std::uint8_t> bytes, std::vector<SyncKey>& keys) {
  keys.clear();
  std::int32_t count = 0;
  // Compare with what the bytes hold rather than trusting N for the allocation.
  if (bytes.size() < 4) return TrackFileRead::Broken;
  std::memcpy(&count, bytes.data(), 4);
  if (count < 0 || static_cast<std::uint64_t>(count) > (bytes.size() - 4) / 9) return TrackFileRead::Broken;
  keys.resize(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::uint8_t* at = bytes.data() + 4 + 9 * k;
    std::memcpy(&keys[k].row, at, 4);
    std::memcpy(&keys[k].value, at + 4, 4);
    keys[k].type = static_cast<std::int8_t>(at[8]);
  }
  return TrackFileRead::Read;
}

std::vector<std::uint8_t> encodeTrackFile(const std::vector<SyncKey>& keys) {
  // The file is little-endian, as this program's hosts are.
  std::vector<std::uint8_t> bytes(4 + 9 * keys.size());
  const auto count = static_cast<std::int32_t>(keys.size());
  std::memcpy(bytes.data(), &count, 4);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    std::uint8_t* at = bytes.data() + 4 + 9 * k;
    std::memcpy(at, &keys[k].row, 4);
    std::memcpy(at + 4, &keys[k].value, 4);
    at[8] = static_cast<std::uint8_t>(static_cast<std::int8_t>(keys[k].type));
  }
  return bytes;
}

SyncDevice* createSyncDevice(const std::string& baseName) {
  auto* device = new SyncDevice;
  device->baseName = baseName;
  device->open = openFile;
  device->read = readFile;
  device->close = closeFile;
  return device;
}

void setStreamCallbacks(SyncDevice* device, SyncOpen open, SyncRead read, SyncClose close) {
  device->open = open;
  device->read = read;
  device->close = close;
}

void destroySyncDevice(SyncDevice* device) {
  if (device == nullptr) return;
  for (SyncTrack* track : device->tracks) delete track;
  delete device;
}

int find_track(const SyncDevice* device, const std::string& name) {
  for (int i = 0; i < device->trackCount; ++i) {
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
  ++device->trackCount;
  loadKeys(device, track);
  return track;
}

int keySearch(const SyncTrack& track, std::int32_t row) {
  int lo = 0;
  int hi = track.keyCount;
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
  return -lo - 1;
}

double trackValueAt(const SyncTrack& track, double row) {
  if (track.keyCount == 0) return 0.0;
  int i = keySearch(track, static_cast<std::int32_t>(std::floor(row)));
  if (i < 0) i = -i - 2;
  if (i < 0) return track.keys[0].value;
  if (i > track.keyCount - 2) return track.keys[track.keyCount - 1].value;
  const SyncKey& a = track.keys[i];
  const SyncKey& b = track.keys[i + 1];
  // In doubles throughout: rows far apart differ by more than an int holds.
  const double t = (row - a.row) / (static_cast<double>(b.row) - a.row);
  const double d = static_cast<double>(b.value - a.value);
  switch (a.type) {
    case 0: return a.value;
    case 1: return a.value + d * t;
    case 2: return a.value + d * (t * t * (3 - 2 * t));
    case 3: return a.value + d * std::pow(t, 2.0);
    default: return 0.0;  // unknown interpolation: a data error
  }
}
