// The sync-track file decoder on arbitrary bytes, with the words that say what is wrong
// with a broken file, then the value lookup at and between the rows the keys name and at
// fixed rows before, inside and after the demo's script.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "assets/sync_tracks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SyncTrack track{"fuzz", {}};
  const bool read = decodeTrackFile(std::span(data, size), track.keys) == TrackFileRead::Read;
  // A problem is named exactly for the files that do not decode.
  if (trackFileProblem(std::span(data, size)).empty() != read) std::abort();
  if (read) {
    // What was read encodes back to the bytes it came from (anything after the keys aside).
    const std::vector<std::uint8_t> encoded = encodeTrackFile(track.keys);
    if (encoded.size() > size || !std::equal(encoded.begin(), encoded.end(), data)) std::abort();
  } else if (!track.keys.empty()) {
    std::abort();
  }
  volatile double sink = 0;
  for (const SyncKey& key : track.keys) {
    sink = sink + trackValueAt(track, key.row) + trackValueAt(track, key.row + 0.5);
  }
  for (double row : {-1.0, 0.0, 96.5, 1906.0, 1944.0, 1e6}) sink = sink + trackValueAt(track, row);
  return 0;
}
