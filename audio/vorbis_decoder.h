// Decodes an Ogg Vorbis file into stereo float frames at the file's own rate, with
// sample-exact seeking. Mono plays on both channels, more channels are mixed down
// (channel_mixdown.h). Not thread-safe: one thread at a time uses a decoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/audio_error.h"

struct OggVorbis_File;

class VorbisDecoder {
 public:
  // Reports a failure on stderr, sets `error` and returns null.
  static std::unique_ptr<VorbisDecoder> open(const std::string& path, AudioError& error);
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  const std::string& path() const { return path_; }
  // Frames per second; every link of a chained file has the same.
  int rate() const { return rate_; }
  std::int64_t lengthFrames() const { return lengthFrames_; }
  // The frame the next read starts at.
  std::int64_t frame() const { return frame_; }
  // 0 <= frame <= lengthFrames; false (and the position unchanged) otherwise.
  bool seek(std::int64_t frame);
  // Decodes up to `frames` interleaved stereo frames; returns how many, 0 at the end.
  int read(float* stereo, int frames);

 private:
  VorbisDecoder() = default;

  std::string path_;
  std::unique_ptr<OggVorbis_File> file_;
  bool fileOpen_ = false;
  int rate_ = 0;
  std::int64_t lengthFrames_ = 0;
  std::int64_t frame_ = 0;
};
