// The sync track file, one per track: little-endian int32 N, then N keys of int32 row,
// float32 value and int8 interpolation type, rows ascending; no header, 4 + 9N bytes.
// Every reader and writer of these files (the player, the track generator, the editor)
// goes through the one encoder and decoder below.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the value moves from a key to the next: the values of a key's `type`.
enum class Interpolation : std::int32_t { Hold = 0, Linear = 1, Smoothstep = 2, Quadratic = 3 };

struct SyncKey {
  std::int32_t row;
  float value;
  std::int32_t type;  // an Interpolation; a file may hold any other value, a data error
  bool operator==(const SyncKey&) const = default;
};

constexpr bool isKnownInterpolation(std::int32_t type) {
  return type >= static_cast<std::int32_t>(Interpolation::Hold) &&
         type <= static_cast<std::int32_t>(Interpolation::Quadratic);
}

// The file of a track: baseName + "_" + name + ".track".
std::string trackFileName(const std::string& baseName, const std::string& trackName);

enum class TrackFileRead { Read, Missing, Broken };
// The keys of a whole track file's bytes; Broken (and no keys) when they end before N keys
// or N is negative. Bytes after the N keys are ignored.
TrackFileRead decodeTrackFile(std::span<const std::uint8_t> bytes, std::vector<SyncKey>& keys);
// What is wrong with bytes that decode as Broken, as words that follow the file's name
// ("is empty", "says it holds 5 keys but has bytes for 2"); empty for a good file.
std::string trackFileProblem(std::span<const std::uint8_t> bytes);

// The bytes of a track file holding these keys.
std::vector<std::uint8_t> encodeTrackFile(const std::vector<SyncKey>& keys);
