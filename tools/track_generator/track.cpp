/*
 * Turns a script track into the key records the track file holds, and rejects tracks whose rows do
 * not strictly ascend.
 */
#include "track.h"

#include <stdexcept>

std::vector<SyncKey> fileKeys(const Track& track) {
  std::vector<SyncKey> keys;
  keys.reserve(track.keys.size());
  // The interpolation kind is widened from its one-byte enum to a 32-bit field.
  for (const TrackKey& key : track.keys) keys.push_back({key.row, key.value, static_cast<std::int32_t>(key.type)});
  return keys;
}

void checkAscending(const Track& track) {
  for (std::size_t i = 1; i < track.keys.size(); ++i) {
    // Uses <= so duplicate rows also throw, e.g. rows 10, 10.
    if (track.keys[i].row <= track.keys[i - 1].row) {
      throw std::runtime_error(track.name + ": row " + std::to_string(track.keys[i].row) + " does not follow row " +
                               std::to_string(track.keys[i - 1].row));
    }
  }
}
