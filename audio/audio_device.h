// The sound output: SDL's default device at 44100 Hz, 16-bit stereo. Without a usable
// device (no sound card, as in CI) it falls back to SDL's silent "dummy" driver, which
// consumes audio in real time, and says so in one line on stderr: the music then runs
// in time, silently. (That driver's thread drifts late when the machine is busy, so a
// stream on it is paced by the clock rather than by the driver's requests.)
//
// The device mixes one MusicStream at a time on SDL's audio thread. Destroy the streams
// before their device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/audio_error.h"

class MusicStream;

class AudioDevice {
 public:
  // Opens the device paused. Reports a failure on stderr, sets `error`, returns null.
  static std::unique_ptr<AudioDevice> open(AudioError& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Output begins; a stream that plays is heard from now on.
  void start();

  // True on the silent stand-in driver.
  bool silent() const { return silent_; }
  const std::string& driverName() const { return driver_; }
  // Frames the device asks for per callback; also its latency.
  int bufferFrames() const { return bufferFrames_; }

 private:
  friend class MusicStream;
  AudioDevice() = default;

  static void mixCallback(void* device, std::uint8_t* buffer, int bytes);
  void lock();
  void unlock();
  void attach(MusicStream* stream);
  void detach(MusicStream* stream);

  std::uint32_t id_ = 0;
  std::string driver_;
  bool silent_ = false;
  int bufferFrames_ = 0;
  MusicStream* stream_ = nullptr;  // guarded by the device lock
};
