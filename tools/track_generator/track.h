// One sync track of the script: its name and keys, each key with one of the interpolation
// kinds. The files are written with the player's own codec (assets/track_file.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/track_file.h"

struct TrackKey {
  std::int32_t row;
  float value;
  Interpolation type;
};

struct Track {
  std::string name;  // as the code asks for it; case matters
  std::vector<TrackKey> keys;
};

// The keys as the track file holds them.
std::vector<SyncKey> fileKeys(const Track& track);

// Throws std::runtime_error when rows are not strictly ascending.
void checkAscending(const Track& track);
