// A piece of music played live on an AudioDevice from an Ogg Vorbis file.
//
// Threads: the device mixes the stream on SDL's audio thread; every other call comes
// from one main thread. position() and spectrum() take no locks: they read what the
// mixing thread recorded and add the time since its last callback, so the position
// moves smoothly with the sound being heard.
//
// End of the stream: the end callback runs on the audio thread at mix time, as soon as
// the decoder reaches the end, ahead of that end being heard. It may call setPosition,
// and playback continues from there within the same device buffer, without a gap.
// Otherwise the stream falls silent and its position stays at its length.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_error.h"
#include "audio/music_source.h"
#include "audio/playback_history.h"
#include "audio/spectrum_analyser.h"

class AudioDevice;
class VorbisDecoder;

class MusicStream : public MusicSource {
 public:
  using EndCallback = std::function<void(MusicStream&)>;

  // Reports a failure on stderr, sets `error`, returns null.
  static std::unique_ptr<MusicStream> open(AudioDevice& device, const std::string& path, AudioError& error);
  ~MusicStream() override;
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // Applied to what the device plays; the spectrum is of the stream itself.
  void setVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
  float volume() const { return volume_.load(std::memory_order_relaxed); }
  // Set before play().
  void setEndCallback(EndCallback callback) { endCallback_ = std::move(callback); }

  // The device mixes this stream from its current position on (heard once the device
  // has been started), switching to the stream's rate first if it runs at another.
  AudioError play();
  // Stops mixing and holds the position at the sample being heard; play() goes on from there.
  void pause();
  bool playing() const { return playing_.load(std::memory_order_acquire); }

  int rate() const override;
  std::int64_t length() const override;
  // The byte position of the sample being heard; read on the audio thread from inside
  // the end callback it is the position the decoder has reached.
  std::int64_t position() override;
  AudioError setPosition(std::int64_t bytes) override;
  void spectrum(float* bins) override;

 private:
  friend class AudioDevice;
  MusicStream(AudioDevice& device, std::unique_ptr<VorbisDecoder> decoder);

  // Audio thread, with the device lock held. A silent device is paced by the clock: it
  // gets silence, and the stream mixes what real time asks for.
  void mix(std::int16_t* out, int frames, bool paceByClock);
  void mixChunk(float* stereo, int frames);
  // The device went away first.
  void deviceClosed();

  AudioDevice* device_;
  std::unique_ptr<VorbisDecoder> decoder_;
  PlaybackHistory history_;
  SpectrumAnalyser analyser_;
  std::vector<float> heardMono_;
  std::vector<float> mixBuffer_;  // interleaved stereo, one device buffer
  EndCallback endCallback_;
  std::atomic<float> volume_{1.0f};

  std::atomic<bool> playing_{false};
  std::atomic<std::int64_t> idleFrame_{0};  // the position while not playing

  // Mixing state: audio thread, or main thread under the device lock.
  bool ended_ = false;
  bool repositioned_ = false;
  bool decodedSinceReposition_ = true;
};
