// The music decoder on arbitrary bytes: opened from memory through libvorbisfile's
// callbacks, as the offline runs open the soundtrack, then a few seconds decoded the way
// a screenshot or a capture reads them: from the start, the spectrum at a few positions,
// a jump into the middle and the end.
//
// Every Ogg page carries a checksum, and a page whose checksum fails is skipped whole,
// so plain mutations would almost never reach the decoder. The mutator below mends the
// checksum of every page it finds after each mutation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/offline_music.h"
#include "audio/pcm_format.h"
#include "audio/spectrum_analyser.h"

namespace {

// CRC-32 of Ogg pages: polynomial 0x04C11DB7, not reflected, starting from 0.
std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<std::uint32_t>(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Pages: "OggS", version, flags, granule (8), serial (4), sequence (4), checksum (4),
// segment count, the segment sizes, then the segments.
void mendPageChecksums(std::uint8_t* data, std::size_t size) {
  constexpr std::size_t headerSize = 27;
  std::size_t at = 0;
  while (at + headerSize <= size) {
    if (std::memcmp(data + at, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const std::size_t segments = data[at + 26];
    if (at + headerSize + segments > size) return;
    std::size_t length = headerSize + segments;
    for (std::size_t i = 0; i < segments; ++i) length += data[at + headerSize + i];
    if (at + length > size) return;
    std::memset(data + at + 22, 0, 4);
    const std::uint32_t crc = oggCrc(data + at, length);
    for (int i = 0; i < 4; ++i) data[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    at += length;
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  mendPageChecksums(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AudioError error = AudioError::None;
  auto music = OfflineMusic::openMemory({data, data + size}, "fuzz input", error);
  if (!music) return 0;
  const std::int64_t length = music->length();
  if (length < 0 || music->rate() <= 0) std::abort();
  const int rate = music->rate();
  const std::int64_t span = secondsToBytes(3.0, rate);
  const std::vector<float> start = music->readFloat(0, span);
  if (start.size() > static_cast<std::size_t>(framesOfBytes(std::min(span, length))) * 2) std::abort();

  float bins[spectrumBins];
  for (const std::int64_t at : {std::int64_t{0}, std::min(secondsToBytes(0.5, rate), length), length / 2, length}) {
    if (music->setPosition(at) != AudioError::None) std::abort();
    music->spectrum(bins);
  }
  const std::vector<std::int16_t> middle = music->readInt16(length / 2, length / 2 + secondsToBytes(1.0, rate));
  const std::vector<std::int16_t> end = music->readInt16(length - secondsToBytes(1.0, rate), length + secondsToBytes(1.0, rate));
  if (middle.size() % 2 != 0 || end.size() % 2 != 0) std::abort();
  return 0;
}
