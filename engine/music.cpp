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
std::atomic<int> restarts{0};
double offlineSeconds = 0;
double restartAt = 0;  // seconds; row 120, or the beginning of a file shorter than that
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

double secondsOf(const MusicSource& source, std::int64_t bytes) { return bytesToSeconds(bytes, source.rate()); }

// Row 120 lies past the end of a file shorter than that: such a file restarts from its
// beginning, so that the clock keeps running.
void chooseRestart(const MusicSource& source, const std::string& path) {
  restartAt = restartSeconds();
  const double length = secondsOf(source, source.length());
  if (!loopMusic || length > restartAt) return;
  std::fprintf(stderr,
               "vorlund: warning: \"%s\" ends at %.3f s, not after row %d (%.3f s) where the music restarts: "
               "it restarts from its beginning\n",
               path.c_str(), length, restartRow, restartAt);
  restartAt = 0;
}

}  // namespace

void openMusic(bool offline, bool loop) {
  loopMusic = loop;
  finished = false;
  restarts = 0;
  offlineSeconds = 0;
  paused = false;
  stepping = false;
  const std::string path = findMusicFile();
  musicPath = path;
  AudioError error = AudioError::None;
  if (offline) {
    offlineStream = OfflineMusic::open(path, error);
    if (!offlineStream) endWithAudioError(error);
    chooseRestart(*offlineStream, path);
    return;
  }
  device = AudioDevice::open(error);
  if (!device) endWithAudioError(error);
  liveStream = MusicStream::open(*device, path, error);
  if (!liveStream) endWithAudioError(error);
  chooseRestart(*liveStream, path);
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
  if (liveStream && !stepping) return secondsOf(*liveStream, liveStream->position());
  return offlineSeconds;
}

double musicLength() {
  if (liveStream) return secondsOf(*liveStream, liveStream->length());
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
    liveStream->setPosition(secondsToBytes(seconds, liveStream->rate()));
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
    const double length = secondsOf(*offlineStream, offlineStream->length());
    if (seconds >= length && length > restartAt) {
      seconds = restartAt + std::fmod(seconds - length, length - restartAt);
    }
  }
  offlineSeconds = seconds;
}

double offlineMusicSeconds() { return offlineStream ? secondsOf(*offlineStream, offlineStream->length()) : 0.0; }

int musicRate() {
  if (liveStream) return liveStream->rate();
  return offlineStream ? offlineStream->rate() : outputRate;
}

std::vector<std::int16_t> offlineMusicPcm(std::int64_t fromByte, std::int64_t toByte) {
  if (!offlineStream) return {};
  return offlineStream->readInt16(fromByte, toByte);
}

void onMusicEnd() {
  if (!loopMusic) {
    finished = true;  // the stream falls silent at its end
    return;
  }
  liveStream->setPosition(secondsToBytes(restartAt, liveStream->rate()));
  ++restarts;
}

bool musicFinished() { return finished; }

int musicRestarts() { return restarts; }

void analyseSpectrum() {
  MusicSource* source = stepping ? nullptr : liveStream.get();
  if (source == nullptr && offlineStream) {
    const std::int64_t bytes = std::clamp(secondsToBytes(offlineSeconds, offlineStream->rate()), std::int64_t{0},
                                          offlineStream->length());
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
