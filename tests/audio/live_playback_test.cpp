// Live playback on SDL's silent dummy driver, which consumes audio in real time: the heard
// position, the end callback, the spectrum of what is heard, and the device fallback.
#include "audio/audio_device.h"
#include "audio/music_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "audio/pcm_format.h"
#include "support/environment.h"
#include "support/scratch_folder.h"
#include "test_music.h"

namespace {

using Clock = std::chrono::steady_clock;
struct Reading {
  double wall;  // seconds since polling began
  double music;  // seconds
};

double seconds(std::int64_t bytes) { return bytesToSeconds(bytes, outputRate); }

// Reads the position about every half millisecond for `duration` seconds; `alsoEach` runs
// after every reading.
std::vector<Reading> poll(MusicStream& stream, double duration, const std::function<void(double)>& alsoEach = {}) {
  std::vector<Reading> readings;
  const auto start = Clock::now();
  for (;;) {
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (wall > duration) break;
    readings.push_back({wall, seconds(stream.position())});
    if (alsoEach) alsoEach(wall);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return readings;
}

void pause(double duration) { std::this_thread::sleep_for(std::chrono::duration<double>(duration)); }

class LivePlayback : public testing::Test {
 protected:
  void SetUp() override {
    setEnvironment("SDL_AUDIODRIVER", "dummy");
    AudioError error = AudioError::Unknown;
    device = AudioDevice::open(error);
    ASSERT_TRUE(device);
    ASSERT_EQ(error, AudioError::None);
    ASSERT_TRUE(device->silent());
  }

  std::unique_ptr<MusicStream> openTone(const test_music::Generator& tone, double duration) {
    const std::string path = dir.file("tone.ogg");
    EXPECT_TRUE(test_music::writeVorbis(path, static_cast<long>(duration * 44100), tone));
    AudioError error = AudioError::Unknown;
    std::unique_ptr<MusicStream> stream = MusicStream::open(*device, path, error);
    EXPECT_EQ(error, AudioError::None);
    return stream;
  }

  ScratchFolder dir;
  std::unique_ptr<AudioDevice> device;  // outlives the tests' streams
};

// The position runs at the pace of real time, never backwards, and moves smoothly rather
// than in steps of a device buffer.
TEST_F(LivePlayback, PositionFollowsRealTime) {
  auto stream = openTone(test_music::sine(440.0, 0.5), 3.0);
  ASSERT_TRUE(stream);
  device->start();
  ASSERT_EQ(stream->play(), AudioError::None);
  const std::vector<Reading> readings = poll(*stream, 1.5);

  for (std::size_t i = 1; i < readings.size(); ++i) {
    ASSERT_GE(readings[i].music, readings[i - 1].music) << "reading " << i;
  }
  auto first = std::find_if(readings.begin(), readings.end(), [](const Reading& r) { return r.music > 0.0; });
  ASSERT_NE(first, readings.end());
  const Reading& last = readings.back();
  const double pace = (last.music - first->music) / (last.wall - first->wall);
  EXPECT_NEAR(pace, 1.0, 0.02);

  std::vector<double> values;
  for (const Reading& r : readings) values.push_back(r.music);
  values.erase(std::unique(values.begin(), values.end()), values.end());
  const double buffers = (last.music - first->music) * outputRate / device->bufferFrames();
  EXPECT_GT(static_cast<double>(values.size()), 5 * buffers) << "the position moves in steps";
}

// The end callback repositions at mix time; playback goes on from there at once. The tone
// has a whole number of cycles between the two points, so the sound is seamless, and a
// gap of silence would show as a dip in its spectrum.
TEST_F(LivePlayback, EndCallbackRepositionsWithoutGap) {
  auto stream = openTone(test_music::sine(1000.0, 0.5), 1.0);
  ASSERT_TRUE(stream);
  const std::int64_t restart = secondsToBytes(0.5, outputRate);
  std::atomic<int> ends{0};
  stream->setEndCallback([&](MusicStream& s) {
    ++ends;
    EXPECT_EQ(s.position(), s.length());  // the decoder's position, at the end
    s.setPosition(restart);
  });
  device->start();
  ASSERT_EQ(stream->play(), AudioError::None);

  std::vector<float> bins(spectrumBins);
  float quietest = 1e9f, loudest = 0.0f;
  const std::vector<Reading> readings = poll(*stream, 1.3, [&](double wall) {
    if (wall < 0.1) return;  // until the first window is full
    stream->spectrum(bins.data());
    float tone = 0.0f;
    for (int k = 44; k <= 49; ++k) tone += bins[k];  // 1000 Hz is bin 46.4
    quietest = std::min(quietest, tone);
    loudest = std::max(loudest, tone);
  });

  EXPECT_EQ(ends.load(), 1);
  int jumps = 0;
  double progress = 0.0;  // music heard since it was first heard, counted across the jump
  std::size_t heard = 0;
  while (heard < readings.size() && readings[heard].music == 0.0) ++heard;
  ASSERT_LT(heard, readings.size());
  for (std::size_t i = heard + 1; i < readings.size(); ++i) {
    const double before = readings[i - 1].music, after = readings[i].music;
    ASSERT_LE(after, seconds(stream->length()));
    if (after >= before) {
      progress += after - before;
      continue;
    }
    ++jumps;
    EXPECT_GT(before, 0.95);
    EXPECT_GE(after, seconds(restart));
    EXPECT_LT(after, seconds(restart) + 0.03);
    progress += (seconds(stream->length()) - before) + (after - seconds(restart));
  }
  EXPECT_EQ(jumps, 1);
  const double wall = readings.back().wall - readings[heard].wall;
  EXPECT_NEAR(progress / wall, 1.0, 0.02);
  EXPECT_GT(quietest, 0.9f * loudest) << "the sound drops around the jump";
}

// Without a reposition the stream falls silent and its position stays at its end; the
// callback is asked once.
TEST_F(LivePlayback, StopsAtTheEndWhenNotRepositioned) {
  auto stream = openTone(test_music::sine(1000.0, 0.5), 0.3);
  ASSERT_TRUE(stream);
  std::atomic<int> ends{0};
  stream->setEndCallback([&](MusicStream&) { ++ends; });
  device->start();
  ASSERT_EQ(stream->play(), AudioError::None);
  const std::vector<Reading> readings = poll(*stream, 0.6);

  for (std::size_t i = 1; i < readings.size(); ++i) ASSERT_GE(readings[i].music, readings[i - 1].music);
  EXPECT_EQ(stream->position(), stream->length());
  EXPECT_EQ(ends.load(), 1);
  std::vector<float> bins(spectrumBins);
  stream->spectrum(bins.data());
  EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
}

// The spectrum is of what is heard: a full-scale 50 Hz tone lies between bins 2 and 3.
TEST_F(LivePlayback, SpectrumOfTheHeardSound) {
  auto stream = openTone(test_music::sine(50.0), 1.0);
  ASSERT_TRUE(stream);
  device->start();
  ASSERT_EQ(stream->play(), AudioError::None);
  pause(0.3);
  std::vector<float> bins(spectrumBins);
  stream->spectrum(bins.data());
  EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), 2);
  EXPECT_NEAR(bins[2], 0.938, 0.03);
  EXPECT_NEAR(bins[3], 0.736, 0.03);
  EXPECT_NEAR(bins[2] + bins[3], 1.674, 0.05);
  for (int k = 10; k < spectrumBins; ++k) EXPECT_LT(bins[k], 0.02f) << "bin " << k;
}

// A reposition from the main thread shows in the very next reading, and the position runs
// on from there.
TEST_F(LivePlayback, RepositionWhilePlaying) {
  auto stream = openTone(test_music::sine(440.0, 0.5), 3.0);
  ASSERT_TRUE(stream);
  device->start();
  ASSERT_EQ(stream->play(), AudioError::None);
  pause(0.2);
  const std::int64_t target = secondsToBytes(2.0, outputRate);
  ASSERT_EQ(stream->setPosition(target), AudioError::None);
  EXPECT_GE(stream->position(), target);
  EXPECT_LT(seconds(stream->position()), 2.01);
  const std::vector<Reading> readings = poll(*stream, 0.3);
  for (std::size_t i = 1; i < readings.size(); ++i) ASSERT_GE(readings[i].music, readings[i - 1].music);
  EXPECT_NEAR(readings.back().music, 2.3, 0.05);
}

// A pause holds the position at what was heard; playing again goes on from there.
TEST_F(LivePlayback, PauseHoldsThePositionAndPlayGoesOnFromIt) {
  auto stream = openTone(test_music::sine(440.0, 0.5), 3.0);
  ASSERT_TRUE(stream);
  device->start();
  ASSERT_EQ(stream->play(), AudioError::None);
  pause(0.3);
  stream->pause();
  EXPECT_FALSE(stream->playing());
  const std::int64_t held = stream->position();
  EXPECT_GT(held, 0);
  pause(0.2);
  EXPECT_EQ(stream->position(), held);
  ASSERT_EQ(stream->play(), AudioError::None);
  const std::vector<Reading> readings = poll(*stream, 0.2);
  EXPECT_GE(readings.front().music, seconds(held)) << "no step back";
  EXPECT_GT(readings.back().music, seconds(held));
}

// Until the device starts nothing is heard: the position stays where it was set.
TEST_F(LivePlayback, PositionHoldsUntilTheDeviceStarts) {
  auto stream = openTone(test_music::sine(440.0, 0.5), 2.0);
  ASSERT_TRUE(stream);
  ASSERT_EQ(stream->setPosition(secondsToBytes(1.0, outputRate)), AudioError::None);
  ASSERT_EQ(stream->play(), AudioError::None);
  pause(0.1);
  EXPECT_EQ(stream->position(), secondsToBytes(1.0, outputRate));
  device->start();
  pause(0.2);
  EXPECT_GT(seconds(stream->position()), 1.1);
}

// A file at another rate plays in time: the device switches to its rate, the position
// counts the file's frames and reads in the file's seconds, and the spectrum's bins are
// the file's own.
TEST_F(LivePlayback, OtherRatesPlayInTime) {
  struct Case {
    int rate;
    int channels;
  };
  for (const Case c : {Case{48000, 1}, Case{22050, 2}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    const std::string path = dir.file("rate.ogg");
    const double onBin40 = 40.0 * c.rate / spectrumFftSize;
    ASSERT_TRUE(test_music::writeVorbis(path, 3L * c.rate, test_music::sine(onBin40, 1.0, c.rate), c.channels, c.rate));
    AudioError error = AudioError::Unknown;
    auto stream = MusicStream::open(*device, path, error);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->rate(), c.rate);
    ASSERT_EQ(stream->setPosition(secondsToBytes(1.0, c.rate)), AudioError::None);
    device->start();
    ASSERT_EQ(stream->play(), AudioError::None);
    EXPECT_EQ(device->rate(), c.rate);

    std::vector<Reading> readings;
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < 1.0) {
      readings.push_back({std::chrono::duration<double>(Clock::now() - start).count(),
                          bytesToSeconds(stream->position(), c.rate)});
      pause(0.001);
    }
    auto first = std::find_if(readings.begin(), readings.end(), [](const Reading& r) { return r.music > 1.0; });
    ASSERT_NE(first, readings.end());
    const Reading& last = readings.back();
    EXPECT_NEAR((last.music - first->music) / (last.wall - first->wall), 1.0, 0.02);
    EXPECT_GT(last.music, 1.8);
    EXPECT_LT(last.music, 2.05);

    std::vector<float> bins(spectrumBins);
    stream->spectrum(bins.data());
    EXPECT_NEAR(bins[40], 1.0, 0.05);
    EXPECT_LT(bins[80], 0.02f);
  }
}

TEST_F(LivePlayback, MissingFileIsReported) {
  AudioError error = AudioError::None;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(MusicStream::open(*device, dir.file("Musik.ogg"), error));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(audioErrorCode(error), 2);
  EXPECT_NE(err.find(dir.file("Musik.ogg")), std::string::npos) << err;
}

// With no usable driver the device still opens, on the silent one, with one warning line;
// the fallback does not stick to later opens.
TEST(AudioDeviceFallback, NoUsableDriverPlaysSilently) {
  setEnvironment("SDL_AUDIODRIVER", "no-such-driver");
  AudioError error = AudioError::Unknown;
  testing::internal::CaptureStderr();
  std::unique_ptr<AudioDevice> device = AudioDevice::open(error);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(device);
  EXPECT_EQ(error, AudioError::None);
  EXPECT_TRUE(device->silent());
  EXPECT_GT(device->bufferFrames(), 0);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("playing silently"), std::string::npos) << err;
  device.reset();

  setEnvironment("SDL_AUDIODRIVER", "dummy");
  testing::internal::CaptureStderr();
  device = AudioDevice::open(error);
  err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(device);
  EXPECT_EQ(err, "");
}

}  // namespace
