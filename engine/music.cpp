// The soundtrack as the demo's clock. Live runs play it on the audio device and restart
// it at row 120 from the mixing thread when the decoder reaches its end; offline runs
// decode it at positions the offline clock sets, with the same restart when looping.
#include "engine/music.h"


#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/audio_device.h"
#include "audio/music_stream.h"
#include "audio/offline_music.h"
#include "audio/pcm_format.h"
#include "core/demo_state.h"
#include "engine/music_file.h"

namespace {

constexpr int restartRow = 120;

std::unique_ptr<AudioDevice> device;
std::unique_ptr<MusicStream> liveStream;
std::unique_ptr<OfflineMusic> offlineStream;
bool loopMusic = true;
std::atomic<bool> finished{false};
double offlineSeconds = 0;
bool paused = false;    // the live music held by the viewer
bool stepping = false;  // between beginMusicSteps and endMusicSteps
std::string musicPath;

[[noreturn]] void endWithAudioError(AudioError error) {
  // The audio layer has printed the line naming what failed.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(audioErrorCode(error));
}

double restartSeconds() { return static_cast<double>(rowDuration * static_cast<float>(restartRow)); }

}  // namespace

void openMusic(bool offline, bool loop) {
  loopMusic = loop;
  finished = false;
  offlineSeconds = 0;
  paused = false;
  stepping = false;
  const std::string path = findMusicFile();
  musicPath = path;
  AudioError error = AudioError::None;
  if (offline) {
    offlineStream = OfflineMusic::open(path, error);
    if (!offlineStream) endWithAudioError(error);
    return;
  }
  device = AudioDevice::open(error);
  if (!device) endWithAudioError(error);
  liveStream = MusicStream::open(*device, path, error);
  if (!liveStream) endWithAudioError(error);
  liveStream->setVolume(1.0f);
  liveStream->setEndCallback([](MusicStream&) { onMusicEnd(); });
}

void startMusic() {
  if (!liveStream) return;
  device->start();
  liveStream->play();
}

void closeMusic() {
  liveStream.reset();
  offlineStream.reset();
  device.reset();
}

double musicPosition() {
  if (liveStream && !stepping) return bytesToSeconds(liveStream->position());
  return offlineSeconds;
}

double musicLength() {
  if (liveStream) return bytesToSeconds(liveStream->length());
  return offlineMusicSeconds();
}

void setMusicPaused(bool hold) {
  paused = hold;
  if (!liveStream || stepping) return;
  if (hold) {
    liveStream->pause();
  } else {
    liveStream->play();
  }
}

bool musicPaused() { return paused; }

void setMusicPosition(double seconds) {
  seconds = std::clamp(seconds, 0.0, musicLength());
  if (liveStream) {
    liveStream->setPosition(secondsToBytes(seconds));
  } else {
    setOfflineMusicPosition(seconds);
  }
}

void beginMusicSteps(double seconds) {
  if (liveStream) {
    liveStream->pause();
    if (!offlineStream) {
      // A second decoder of the same file gives the spectrum at the stepped positions.
      AudioError error = AudioError::None;
      offlineStream = OfflineMusic::open(musicPath, error);
    }
  }
  stepping = true;
  setOfflineMusicPosition(seconds);
}

void endMusicSteps(double seconds) {
  stepping = false;
  setMusicPosition(seconds);
  if (liveStream && !paused) liveStream->play();
}

void setOfflineMusicPosition(double seconds) {
  if (offlineStream && loopMusic) {
    // The same restart the live stream makes: past the end, on from row 120.
    const double length = bytesToSeconds(offlineStream->length());
    const double restart = restartSeconds();
    if (seconds >= length && length > restart) seconds = restart + std::fmod(seconds - length, length - restart);
  }
  offlineSeconds = seconds;
}

double offlineMusicSeconds() { return offlineStream ? bytesToSeconds(offlineStream->length()) : 0.0; }

std::vector<std::int16_t> offlineMusicPcm(std::int64_t fromByte, std::int64_t toByte) {
  if (!offlineStream) return {};
  return offlineStream->readInt16(fromByte, toByte);
}

void onMusicEnd() {
  if (!loopMusic) {
    finished = true;  // the stream falls silent at its end
    return;
  }
  liveStream->setPosition(secondsToBytes(restartSeconds()));
}

bool musicFinished() { return finished; }

void analyseSpectrum() {
  MusicSource* source = stepping ? nullptr : liveStream.get();
  if (source == nullptr && offlineStream) {
    const std::int64_t bytes = std::clamp(secondsToBytes(offlineSeconds), std::int64_t{0}, offlineStream->length());
    offlineStream->setPosition(bytes);
    source = offlineStream.get();
  }
  if (source == nullptr) return;
  source->spectrum(spectrum);
  float level = 0;
  for (int bin = 0; bin < 7; ++bin) level += spectrum[bin];
  bassLevel = level;
  bassIntegrated += bassLevel;
}
