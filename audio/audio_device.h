// The sound output: SDL's default device, 16-bit stereo, at 44100 Hz until a stream of
// another rate plays (SDL converts for the hardware). Without a usable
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
#include "audio/pcm_format.h"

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

  // Reopens the output at `rate` frames a second unless it runs at that rate already; the
  // driver and the started state stay. Reports a failure on stderr. Only while no stream
  // is attached.
  AudioError useRate(int rate);
  int rate() const { return rate_; }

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

  // Opens SDL's device at `rate`; 0 when it cannot, with SDL's reason in `reason`.
  std::uint32_t openOutput(int rate, std::string& reason);

  std::uint32_t id_ = 0;
  int rate_ = outputRate;
  bool started_ = false;
  bool subsystemStarted_ = false;  // ours to stop
  std::string driver_;
  bool silent_ = false;
  int bufferFrames_ = 0;
  MusicStream* stream_ = nullptr;  // guarded by the device lock
};
