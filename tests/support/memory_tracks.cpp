#include "support/memory_tracks.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/track_registry.h"

namespace {

std::map<std::string, std::vector<std::uint8_t>> files;

struct MemoryStream {
  const std::vector<std::uint8_t>* bytes;
  size_t position;
};

}  // namespace

void clearMemoryFiles() { files.clear(); }

void setMemoryFile(const std::string& fileName, std::vector<std::uint8_t> bytes) { files[fileName] = std::move(bytes); }

void* openMemoryFile(const char* name, const char*) {
  auto it = files.find(name);
  return it == files.end() ? nullptr : new MemoryStream{&it->second, 0};
}

size_t readMemoryFile(void* destination, size_t size, size_t count, void* stream) {
  auto* s = static_cast<MemoryStream*>(stream);
  const size_t n = std::min(size * count, s->bytes->size() - s->position);
  std::memcpy(destination, s->bytes->data() + s->position, n);
  s->position += n;
  return n;
}

int closeMemoryFile(void* stream) {
  delete static_cast<MemoryStream*>(stream);
  return 0;
}

void useMemoryTracks() {
  files.clear();
  destroyTrackDevice();
  createTrackDevice();
  setStreamCallbacks(trackDevice(), openMemoryFile, readMemoryFile, closeMemoryFile);
}

void setMemoryTrack(const std::string& name, const std::vector<SyncKey>& keys) {
  setMemoryFile("sync_" + name + ".track", encodeTrackFile(keys));
}

void setTrackValue(const std::string& name, float value) {
  auto it = registeredTracks().find(name);
  if (it == registeredTracks().end()) {
    setMemoryTrack(name, {{0, value, 0}});
    registerTrack(name);
    return;
  }
  it->second->keys = {{0, value, 0}};
  it->second->keyCount = 1;
}
