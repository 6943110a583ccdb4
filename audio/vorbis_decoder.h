// Decodes an Ogg Vorbis file into stereo float frames at the file's own rate, with
// sample-exact seeking. Mono plays on both channels, more channels are mixed down
// (channel_mixdown.h). The file is read from disk, or from bytes in memory that the
// decoder keeps. Not thread-safe: one thread at a time uses a decoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_error.h"

struct OggVorbis_File;

class VorbisDecoder {
 public:
  // Reports a failure on stderr, sets `error` and returns null.
  static std::unique_ptr<VorbisDecoder> open(const std::string& path, AudioError& error);
  // The same for a whole file held in memory; `name` labels the messages.
  static std::unique_ptr<VorbisDecoder> openMemory(std::vector<std::uint8_t> bytes, const std::string& name,
                                                   AudioError& error);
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
  // Decodes up to `frames` interleaved stereo frames; returns how many, 0 at the end (and
  // from then on when the file turned out damaged).
  int read(float* stereo, int frames);

  // The bytes of a file opened from memory and the read position in them (defined with
  // the callbacks that read it).
  struct MemoryFile;

 private:
  VorbisDecoder() = default;
  static std::unique_ptr<VorbisDecoder> create(const std::string& path, AudioError& error);
  // Checks that a source vorbisfile has accepted plays.
  AudioError checkStream();
  // Every call into libvorbisfile goes through here (see the .cpp): false, with the file
  // reported as damaged, when it faulted or had faulted before.
  template <typename Call>
  bool callLibrary(Call&& call);

  std::string path_;
  std::unique_ptr<MemoryFile> memory_;  // the bytes of a file opened from memory
  std::unique_ptr<OggVorbis_File> file_;
  bool fileOpen_ = false;
  int rate_ = 0;
  bool damaged_ = false;  // a call into the library faulted: nothing more is decoded
  std::int64_t lengthFrames_ = 0;
  std::int64_t frame_ = 0;
};
