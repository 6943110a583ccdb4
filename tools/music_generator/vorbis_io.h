// Ogg Vorbis encoding of the rendered piece and decoding for the checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

struct PcmStereo {
  std::vector<float> left, right;
  int sampleRate = 0;
  int channels = 0;
};

// Encodes 44.1 kHz stereo at the given VBR quality. The stream serial number is fixed so that
// the same samples always give the same bytes. Returns false (with a message) on failure.
bool encodeVorbis(const std::string& path, const std::vector<float>& left,
                  const std::vector<float>& right, float quality, int serial);

// Decodes a whole file with libvorbisfile. Returns false (with a message) on failure.
bool decodeVorbis(const std::string& path, PcmStereo& out);

}  // namespace music
