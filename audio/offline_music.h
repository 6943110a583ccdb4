// A piece of music without a sound device, for screenshots and video capture: the caller
// sets the position, and the spectrum is computed from the decoded file at exactly that
// position, so the same position always gives the same values. It also hands out the
// decoded PCM of a span, for writing the audio track.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_error.h"
#include "audio/music_source.h"
#include "audio/spectrum_analyser.h"

class VorbisDecoder;

class OfflineMusic : public MusicSource {
 public:
  // Reports a failure on stderr, sets `error`, returns null.
  static std::unique_ptr<OfflineMusic> open(const std::string& path, AudioError& error);
  ~OfflineMusic() override;
  OfflineMusic(const OfflineMusic&) = delete;
  OfflineMusic& operator=(const OfflineMusic&) = delete;

  int rate() const override;
  std::int64_t length() const override;
  std::int64_t position() override { return position_; }
  AudioError setPosition(std::int64_t bytes) override;
  // Of the spectrumFftSize frames just before the position; zeros before the start.
  void spectrum(float* bins) override;

  // Interleaved stereo frames of [fromByte, toByte), clipped to the stream.
  std::vector<float> readFloat(std::int64_t fromByte, std::int64_t toByte);
  std::vector<std::int16_t> readInt16(std::int64_t fromByte, std::int64_t toByte);

 private:
  explicit OfflineMusic(std::unique_ptr<VorbisDecoder> decoder);
  // Stereo frames [first, first + count) into `stereo`; zeros outside the stream.
  void decode(std::int64_t first, std::int64_t count, float* stereo);

  std::unique_ptr<VorbisDecoder> decoder_;
  SpectrumAnalyser analyser_;
  std::int64_t position_ = 0;
  std::vector<float> window_;  // the frames the spectrum reads, stereo
  std::vector<float> mono_;
  // The last frames decoded: the spectrum's windows overlap from one video frame to the
  // next, so most of each window is reused and the decoder rarely has to seek.
  std::vector<float> recent_;
  std::int64_t recentFirst_ = 0;
  std::int64_t recentCount_ = 0;
};
