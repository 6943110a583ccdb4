// One sync track as the player reads it: a key count, then row, value and
// interpolation type per key, little-endian, no header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Interpolation : std::int8_t { Hold = 0, Linear = 1, Smooth = 2, Quadratic = 3 };

struct TrackKey {
  std::int32_t row;
  float value;
  Interpolation type;
};

struct Track {
  std::string name;  // as the code asks for it; case matters
  std::vector<TrackKey> keys;
};

// "sync_" + name + ".track": the file the player opens for a track.
std::string trackFileName(const std::string& trackName);

// The exact bytes of a track file: 4 + 9 * keys.size().
std::vector<std::uint8_t> encodeTrack(const Track& track);

// Throws std::runtime_error when rows are not strictly ascending.
void checkAscending(const Track& track);
