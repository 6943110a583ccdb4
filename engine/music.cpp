// The soundtrack as the demo's clock. Live runs play it on the audio device and restart
// it at row 120 from the mixing thread when the decoder reaches its end; offline runs
// decode it at positions the offline clock sets, with the same restart when looping.
#include "engine/music.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

#include "assets/data_file.h"
#include "audio/audio_device.h"
#include "audio/audio_error.h"
#include "audio/music_stream.h"
#include "audio/offline_music.h"
#include "audio/pcm_format.h"
#include "core/demo_state.h"
#include "core/fatal_error.h"
#include "core/warning.h"
#include "engine/music_file.h"

namespace {

constexpr int restartRow = 120;

// Which stream is the clock. Offline also stands for no music opened: every offline read
// then finds no decoder and gives 0.
enum class MusicMode {
  Live,      // the device plays liveStream, whose position is the clock
  Stepping,  // live, but stepped faster than it plays: liveStream stands still, the
             // position is set from outside and the spectrum comes from offlineStream
  Offline,   // no device: offlineStream is decoded at positions set from outside
};

struct MusicState {
  MusicMode mode = MusicMode::Offline;
  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<MusicStream> liveStream;
  std::unique_ptr<OfflineMusic> offlineStream;  // offline runs, and live ones while stepping
  std::string path;
  bool loop = true;
  // The viewer's hold on live music. It outlasts a stepping: the steps end held.
  bool paused = false;
  double offlineSeconds = 0;
  double restartAt = 0;  // seconds; row 120, or the beginning of a file shorter than that
  // Written on the mixing thread.
  std::atomic<bool> finished{false};
  std::atomic<int> restarts{0};
};

MusicState music;

[[noreturn]] void endWithAudioError(AudioError error) { fatalErrorReported(audioErrorCode(error)); }

double restartSeconds() { return static_cast<double>(rowDuration * static_cast<float>(restartRow)); }

double secondsOf(const MusicSource& source, std::int64_t bytes) { return bytesToSeconds(bytes, source.rate()); }

// Row 120 lies past the end of a file shorter than that: such a file restarts from its
// beginning, so that the clock keeps running.
void chooseRestart(const MusicSource& source) {
  music.restartAt = restartSeconds();
  const double length = secondsOf(source, source.length());
  if (!music.loop || length > music.restartAt) return;
  warn("\"%s\" ends at %.3f s, not after row %d (%.3f s) where the music restarts: it restarts from its beginning",
       music.path.c_str(), length, restartRow, music.restartAt);
  music.restartAt = 0;
}

}  // namespace

void openMusic(bool offline, bool loop) {
  music.loop = loop;
  music.finished = false;
  music.restarts = 0;
  music.offlineSeconds = 0;
  music.paused = false;
  music.mode = MusicMode::Offline;
  music.path = findMusicFile();
  // The decoder opens the file by its path and would wait for a FIFO's writer for ever.
  if (const DataFile check = checkDataFile(music.path); check.state == DataFileState::Refused) {
    endWithAudioError(reportAudioError(AudioError::FileOpen, "cannot open \"" + music.path + "\": " + check.reason));
  }
  AudioError error = AudioError::None;
  if (offline) {
    music.offlineStream = OfflineMusic::open(music.path, error);
    if (!music.offlineStream) endWithAudioError(error);
    chooseRestart(*music.offlineStream);
    return;
  }
  music.device = AudioDevice::open(error);
  if (!music.device) endWithAudioError(error);
  music.liveStream = MusicStream::open(*music.device, music.path, error);
  if (!music.liveStream) endWithAudioError(error);
  music.mode = MusicMode::Live;
  chooseRestart(*music.liveStream);
  music.liveStream->setVolume(1.0f);
  music.liveStream->setEndCallback([](MusicStream&) { onMusicEnd(); });
}

void startMusic() {
  if (music.mode == MusicMode::Offline) return;
  music.device->start();
  music.liveStream->play();
}

void closeMusic() {
  music.mode = MusicMode::Offline;
  music.liveStream.reset();
  music.offlineStream.reset();
  music.device.reset();
}

double musicPosition() {
  if (music.mode == MusicMode::Live) return secondsOf(*music.liveStream, music.liveStream->position());
  return music.offlineSeconds;
}

double musicLength() {
  if (music.mode == MusicMode::Offline) return offlineMusicSeconds();
  return secondsOf(*music.liveStream, music.liveStream->length());
}

void setMusicPaused(bool hold) {
  music.paused = hold;
  if (music.mode != MusicMode::Live) return;  // stepping ends held or playing as asked here
  if (hold) {
    music.liveStream->pause();
  } else {
    music.liveStream->play();
  }
}

bool musicPaused() { return music.paused; }

void setMusicPosition(double seconds) {
  seconds = std::clamp(seconds, 0.0, musicLength());
  if (music.mode == MusicMode::Offline) {
    setOfflineMusicPosition(seconds);
  } else {
    music.liveStream->setPosition(secondsToBytes(seconds, music.liveStream->rate()));
  }
}

void beginMusicSteps(double seconds) {
  // Offline runs are stepped anyway: only live music changes its mode.
  if (music.mode != MusicMode::Offline) {
    music.liveStream->pause();
    if (!music.offlineStream) {
      // A second decoder of the same file gives the spectrum at the stepped positions.
      AudioError error = AudioError::None;
      music.offlineStream = OfflineMusic::open(music.path, error);
    }
    music.mode = MusicMode::Stepping;
  }
  setOfflineMusicPosition(seconds);
}

void endMusicSteps(double seconds) {
  if (music.mode == MusicMode::Stepping) music.mode = MusicMode::Live;
  setMusicPosition(seconds);
  if (music.mode == MusicMode::Live && !music.paused) music.liveStream->play();
}

void setOfflineMusicPosition(double seconds) { music.offlineSeconds = offlineMusicPositionAt(seconds); }

double offlineMusicPositionAt(double seconds) {
  if (music.offlineStream && music.loop) {
    // The same restart the live stream makes: past the end, on from row 120.
    const double length = secondsOf(*music.offlineStream, music.offlineStream->length());
    if (seconds >= length && length > music.restartAt) {
      seconds = music.restartAt + std::fmod(seconds - length, length - music.restartAt);
    }
  }
  return seconds;
}

double offlineMusicSeconds() {
  return music.offlineStream ? secondsOf(*music.offlineStream, music.offlineStream->length()) : 0.0;
}

int musicRate() {
  if (music.mode != MusicMode::Offline) return music.liveStream->rate();
  return music.offlineStream ? music.offlineStream->rate() : outputRate;
}

std::vector<std::int16_t> offlineMusicPcm(std::int64_t fromByte, std::int64_t toByte) {
  if (!music.offlineStream) return {};
  return music.offlineStream->readInt16(fromByte, toByte);
}

void onMusicEnd() {
  if (!music.loop) {
    music.finished = true;  // the stream falls silent at its end
    return;
  }
  music.liveStream->setPosition(secondsToBytes(music.restartAt, music.liveStream->rate()));
  ++music.restarts;
}

bool musicFinished() { return music.finished; }

int musicRestarts() { return music.restarts; }

void analyseSpectrum() {
  // Live music is analysed where it is heard, anything else where the clock was set.
  MusicSource* source = music.mode == MusicMode::Live ? music.liveStream.get() : nullptr;
  if (source == nullptr && music.offlineStream) {
    const std::int64_t bytes = std::clamp(secondsToBytes(music.offlineSeconds, music.offlineStream->rate()),
                                          std::int64_t{0}, music.offlineStream->length());
    music.offlineStream->setPosition(bytes);
    source = music.offlineStream.get();
  }
  if (source == nullptr) return;
  source->spectrum(demo.audio.spectrum);
  float level = 0;
  for (int bin = 0; bin < 7; ++bin) level += demo.audio.spectrum[bin];
  demo.audio.bassLevel = level;
  demo.audio.bassIntegrated += demo.audio.bassLevel;
}
