/*
 * Turns a track's keys into file bytes and back, with both sides sharing the layout through
 * countSize and keySize. It also words why the decoder refuses a file.
 */
#include "assets/track_file.h"

#include <bit>

namespace {

constexpr std::size_t countSize = 4;
// 4 bytes of row, 4 of float bits, 1 of type; three keys make 4 + 27 = 31 bytes.
constexpr std::size_t keySize = 9;  // row, value, type

// Byte by byte, so the files are the same whatever the host's byte order.
void putWord(std::uint8_t* at, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

std::uint32_t wordAt(const std::uint8_t* at) {
  // The first byte is the lowest, so bytes 05 00 00 00 read as 5.
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

}  // namespace

std::string trackFileName(const std::string& baseName, const std::string& trackName) {
  return baseName + "_" + trackName + ".track";
}

TrackFileRead decodeTrackFile(std::span<const std::uint8_t> bytes, std::vector<SyncKey>& keys) {
  keys.clear();
  if (bytes.size() < countSize) return TrackFileRead::Broken;
  // A word above 2^31 - 1 turns negative here and is refused below.
  const auto count = static_cast<std::int32_t>(wordAt(bytes.data()));
  // Compare N with what the bytes hold rather than trusting it for the allocation.
  if (count < 0 || static_cast<std::uint64_t>(count) > (bytes.size() - countSize) / keySize) {
    return TrackFileRead::Broken;
  }
  keys.resize(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::uint8_t* at = bytes.data() + countSize + keySize * k;
    keys[k].row = static_cast<std::int32_t>(wordAt(at));
    keys[k].value = std::bit_cast<float>(wordAt(at + 4));
    // The type byte is read as signed, so a byte above 127 gives a negative, unknown type that is
    // kept as it is.
    keys[k].type = static_cast<std::int8_t>(at[8]);
  }
  return TrackFileRead::Read;
}

std::string trackFileProblem(std::span<const std::uint8_t> bytes) {
  // The checks run in the decoder's order, so the words match the reason decodeTrackFile refused.
  if (bytes.empty()) return "is empty";
  if (bytes.size() < countSize) {
    return "has " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
           ", too few for its key count";
  }
  const auto count = static_cast<std::int32_t>(wordAt(bytes.data()));
  if (count < 0) return "says it holds " + std::to_string(count) + " keys";
  const std::uint64_t room = (bytes.size() - countSize) / keySize;
  if (static_cast<std::uint64_t>(count) > room) {
    return "says it holds " + std::to_string(count) + " keys but has bytes for " + std::to_string(room);
  }
  return "";
}

std::vector<std::uint8_t> encodeTrackFile(const std::vector<SyncKey>& keys) {
  std::vector<std::uint8_t> bytes(countSize + keySize * keys.size());
  putWord(bytes.data(), static_cast<std::uint32_t>(keys.size()));
  for (std::size_t k = 0; k < keys.size(); ++k) {
    std::uint8_t* at = bytes.data() + countSize + keySize * k;
    putWord(at, static_cast<std::uint32_t>(keys[k].row));
    putWord(at + 4, std::bit_cast<std::uint32_t>(keys[k].value));
    // Only the low byte of type is written, so a type outside -128 to 127 does not read back the
    // same.
    at[8] = static_cast<std::uint8_t>(static_cast<std::int8_t>(keys[k].type));
  }
  return bytes;
}
