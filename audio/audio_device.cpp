// SDL audio output (audio subsystem only) with the silent fallback.
#include "audio/audio_device.h"

#include <cstdio>
#include <cstring>

#include <SDL2/SDL.h>

#include "audio/music_stream.h"
#include "audio/pcm_format.h"
#include "audio/quiet_stderr.h"


namespace {

// About 23 ms: short enough to keep the picture close to the sound.
constexpr int requestedBufferFrames = 1024;

SDL_AudioSpec wantedSpec(void* device, SDL_AudioCallback callback, int rate) {
  SDL_AudioSpec wanted;
  SDL_zero(wanted);
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = outputChannels;
  wanted.samples = requestedBufferFrames;
  wanted.callback = callback;
  wanted.userdata = device;
  return wanted;
}

}  // namespace

std::uint32_t AudioDevice::openOutput(int rate, std::string& reason) {
  // SDL converts to whatever the hardware takes (allowed changes 0), so the callback
  // always sees the format asked for, at the rate asked for.
  const SDL_AudioSpec wanted = wantedSpec(this, &AudioDevice::mixCallback, rate);
  SDL_AudioSpec obtained;
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (id == 0) {
    reason = SDL_GetError();
    return 0;
  }
  rate_ = rate;
  bufferFrames_ = obtained.samples;
  return id;
}

std::unique_ptr<AudioDevice> AudioDevice::open(AudioError& error) {
  std::unique_ptr<AudioDevice> device(new (std::nothrow) AudioDevice);
  if (!device) {
    error = reportAudioError(AudioError::Memory, "out of memory opening the sound output");
    return nullptr;
  }

  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vorlund");  // the name sound mixers show
  // SDL would turn Ctrl-C and SIGTERM into a quit event that nobody here reads; the
  // program handles them itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::string reason;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      reason = SDL_GetError();
    } else {
      device->id_ = device->openOutput(outputRate, reason);
      if (device->id_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  if (device->id_ == 0) {
    // Only for this start: the hint must not outlive the fallback.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
      error = reportAudioError(AudioError::Driver,
                               std::string("cannot start an audio driver: ") + SDL_GetError());
      return nullptr;
    }
    std::string dummyReason;
    device->id_ = device->openOutput(outputRate, dummyReason);
    if (device->id_ == 0) {
      error = reportAudioError(AudioError::NoDevice, "cannot open a sound output: " + dummyReason);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    reportAudioWarning("no sound device (" + reason + "), playing silently");
  }

  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver ? driver : "";
  device->silent_ = device->driver_ == "dummy";
  device->subsystemStarted_ = true;
  error = AudioError::None;
  return device;
}

AudioError AudioDevice::useRate(int rate) {
  if (rate == rate_ || id_ == 0) return AudioError::None;
  SDL_CloseAudioDevice(id_);
  std::string reason;
  {
    QuietStderr quiet;
    id_ = openOutput(rate, reason);
  }
  if (id_ == 0) {
    return reportAudioError(AudioError::NoDevice,
                            "cannot open the sound output at " + std::to_string(rate) + " Hz: " + reason);
  }
  if (started_) start();
  return AudioError::None;
}

AudioDevice::~AudioDevice() {
  if (!subsystemStarted_) return;
  if (id_ != 0) SDL_CloseAudioDevice(id_);  // waits for the audio thread to finish
  if (stream_) stream_->deviceClosed();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::start() {
  started_ = true;
  SDL_PauseAudioDevice(id_, 0);
}

void AudioDevice::lock() { SDL_LockAudioDevice(id_); }

void AudioDevice::unlock() { SDL_UnlockAudioDevice(id_); }

void AudioDevice::attach(MusicStream* stream) {
  lock();
  stream_ = stream;
  unlock();
}

void AudioDevice::detach(MusicStream* stream) {
  lock();
  if (stream_ == stream) stream_ = nullptr;
  unlock();
}

void AudioDevice::mixCallback(void* self, std::uint8_t* buffer, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(buffer);
  const int frames = bytes / bytesPerFrame;
  if (device->stream_) {
    device->stream_->mix(out, frames, device->silent_);
  } else {
    std::memset(buffer, 0, static_cast<std::size_t>(bytes));
  }
}
