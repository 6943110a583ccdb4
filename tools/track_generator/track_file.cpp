// Encoding of track files, independent of the host's byte order.
#include "track_file.h"

#include <bit>
#include <stdexcept>

namespace {

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01 whatever the host's byte order.
void putInt32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

// For example, "overlay_Text" gives "sync_overlay_Text.track".
std::string trackFileName(const std::string& trackName) { return "sync_" + trackName + ".track"; }

std::vector<std::uint8_t> encodeTrack(const Track& track) {
  std::vector<std::uint8_t> out;
  // A 4-byte count, then 9 bytes per key (row, value, type), so two keys make 22 bytes.
  out.reserve(4 + 9 * track.keys.size());
  putInt32(out, static_cast<std::uint32_t>(track.keys.size()));
  for (const TrackKey& key : track.keys) {
    putInt32(out, static_cast<std::uint32_t>(key.row));
    // bit_cast keeps the float's exact bit pattern.
    putInt32(out, std::bit_cast<std::uint32_t>(key.value));
    out.push_back(static_cast<std::uint8_t>(key.type));
  }
  return out;
}

void checkAscending(const Track& track) {
  for (std::size_t i = 1; i < track.keys.size(); ++i) {
    // Tracks with zero or one key always pass.
    if (track.keys[i].row <= track.keys[i - 1].row) {
      throw std::runtime_error(track.name + ": row " + std::to_string(track.keys[i].row) + " does not follow row " +
                               std::to_string(track.keys[i - 1].row));
    }
  }
}
