// The music decoder on arbitrary bytes: opened from memory through libvorbisfile's
// callbacks, as the offline runs open the soundtrack, then a few seconds decoded the way
// a screenshot or a capture reads them: from the start, the spectrum at a few positions,
// a jump into the middle and the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/offline_music.h"
#include "audio/pcm_format.h"
#include "audio/spectrum_analyser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AudioError error = AudioError::None;
  auto music = OfflineMusic::openMemory({data, data + size}, "fuzz input", error);
  if (!music) return 0;
  const std::int64_t length = music->length();
  if (length < 0) std::abort();
  const std::int64_t span = secondsToBytes(3.0);
  const std::vector<float> start = music->readFloat(0, span);
  if (start.size() > static_cast<std::size_t>(framesOfBytes(std::min(span, length))) * 2) std::abort();

  float bins[spectrumBins];
  for (const std::int64_t at : {std::int64_t{0}, std::min(secondsToBytes(0.5), length), length / 2, length}) {
    if (music->setPosition(at) != AudioError::None) std::abort();
    music->spectrum(bins);
  }
  const std::vector<std::int16_t> middle = music->readInt16(length / 2, length / 2 + secondsToBytes(1.0));
  const std::vector<std::int16_t> end = music->readInt16(length - secondsToBytes(1.0), length + secondsToBytes(1.0));
  if (middle.size() % 2 != 0 || end.size() % 2 != 0) std::abort();
  return 0;
}
