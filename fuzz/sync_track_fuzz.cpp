// The sync-track file reader on arbitrary bytes, through the same stream callbacks the
// program hands it for its embedded files, then the value lookup at and between the rows
// the keys name and at fixed rows before, inside and after the demo's script.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "assets/sync_tracks.h"

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

Input input;

void* openInput(const char*, const char*) {
  input.position = 0;
  return &input;
}

std::size_t readInput(void* destination, std::size_t elementSize, std::size_t count, void* stream) {
  auto* in = static_cast<Input*>(stream);
  std::size_t n = elementSize * count;
  if (n > in->size - in->position) n = in->size - in->position;
  if (n > 0) std::memcpy(destination, in->data + in->position, n);
  in->position += n;
  return n;
}

int closeInput(void*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  input = {data, size, 0};
  SyncDevice* device = createSyncDevice("sync");
  setStreamCallbacks(device, openInput, readInput, closeInput);
  const SyncTrack* track = getTrack(device, "fuzz");
  if (track->keyCount != static_cast<std::int32_t>(track->keys.size())) std::abort();
  volatile double sink = 0;
  for (const SyncKey& key : track->keys) {
    sink = sink + trackValueAt(*track, key.row) + trackValueAt(*track, key.row + 0.5);
  }
  for (double row : {-1.0, 0.0, 96.5, 1906.0, 1944.0, 1e6}) sink = sink + trackValueAt(*track, row);
  destroySyncDevice(device);
  return 0;
}
