// Device-less music: positions, the spectrum at a set position, determinism, PCM spans,
// and the files that are refused.
#include "audio/offline_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/music_stream.h"
#include "audio/pcm_format.h"
#include "support/scratch_folder.h"
#include "test_music.h"

namespace {

// A sine exactly on bin 100 of the spectrum (2153.3 Hz).
constexpr double onBin100 = 100.0 * 44100.0 / spectrumFftSize;
// Vorbis is lossy: a decoded full-scale tone comes back within about 1.5 % of its level.
constexpr double codecTolerance = 0.025;

class OfflineMusicTest : public testing::Test {
 protected:
  std::unique_ptr<OfflineMusic> openTone(const test_music::Generator& tone, long frames, int channels = 2) {
    const std::string path = dir.file("tone.ogg");
    EXPECT_TRUE(test_music::writeVorbis(path, frames, tone, channels));
    AudioError error = AudioError::Unknown;
    std::unique_ptr<OfflineMusic> music = OfflineMusic::open(path, error);
    EXPECT_EQ(error, AudioError::None);
    return music;
  }

  std::vector<float> spectrumAt(OfflineMusic& music, std::int64_t frame) {
    std::vector<float> bins(spectrumBins);
    EXPECT_EQ(music.setPosition(bytesOfFrames(frame)), AudioError::None);
    music.spectrum(bins.data());
    return bins;
  }

  ScratchFolder dir;
};

TEST_F(OfflineMusicTest, LengthAndPositionsAreWholeFrames) {
  auto music = openTone(test_music::sine(440.0), 44100);
  ASSERT_TRUE(music);
  EXPECT_EQ(music->length(), 44100 * bytesPerFrame);
  EXPECT_EQ(music->position(), 0);

  EXPECT_EQ(music->setPosition(secondsToBytes(0.5, 44100)), AudioError::None);
  EXPECT_EQ(music->position(), 22050 * bytesPerFrame);
  EXPECT_EQ(music->setPosition(1003), AudioError::None);  // inside frame 250
  EXPECT_EQ(music->position(), 1000);
  EXPECT_EQ(music->setPosition(music->length()), AudioError::None);
  EXPECT_EQ(music->position(), music->length());

  // Outside the stream: refused with one line, the position unchanged.
  for (std::int64_t outside : {std::int64_t{-4}, music->length() + 4}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(music->setPosition(outside), AudioError::Position);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tone.ogg"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(music->position(), music->length());
  }
}

TEST_F(OfflineMusicTest, SineOnABinReadsOneAfterDecoding) {
  auto music = openTone(test_music::sine(onBin100), 44100);
  ASSERT_TRUE(music);
  const std::vector<float> bins = spectrumAt(*music, 30000);
  EXPECT_NEAR(bins[100], 1.0, codecTolerance);
  EXPECT_NEAR(bins[99], 0.5, codecTolerance / 2);
  EXPECT_NEAR(bins[101], 0.5, codecTolerance / 2);
  float elsewhere = 0.0f;
  for (int k = 0; k < spectrumBins; ++k) {
    if (std::abs(k - 100) > 1) elsewhere = std::max(elsewhere, bins[k]);
  }
  EXPECT_LT(elsewhere, 0.01f);
}

// The window is the 2048 frames before the position: nothing before the start, half of it
// after 1024 frames, all of it from 2048 on.
TEST_F(OfflineMusicTest, WindowEndsAtThePosition) {
  auto music = openTone(test_music::sine(onBin100), 22050);
  ASSERT_TRUE(music);
  EXPECT_EQ(spectrumAt(*music, 0)[100], 0.0f);
  EXPECT_NEAR(spectrumAt(*music, 1024)[100], 0.5, codecTolerance);
  EXPECT_NEAR(spectrumAt(*music, 2048)[100], 1.0, codecTolerance);
  EXPECT_NEAR(spectrumAt(*music, 22050)[100], 1.0, codecTolerance);
}

// Whatever was read before, the same position gives the same spectrum, bit for bit: the
// walk of a video capture, random jumps and a fresh stream all agree.
TEST_F(OfflineMusicTest, SamePositionSameSpectrum) {
  // A tone whose pitch and level move, so that every window differs.
  auto gliding = [](long frame, int channel) {
    const double t = frame / 44100.0;
    return static_cast<float>((0.3 + 0.2 * channel) * std::sin(2.0 * test_music::pi * (200.0 + 300.0 * t) * t));
  };
  auto walked = openTone(gliding, 3 * 44100);
  ASSERT_TRUE(walked);
  AudioError error;
  auto fresh = OfflineMusic::open(dir.file("tone.ogg"), error);
  ASSERT_TRUE(fresh);

  std::vector<std::vector<float>> walk;
  for (std::int64_t frame = 0; frame <= 3 * 44100; frame += 735) walk.push_back(spectrumAt(*walked, frame));

  const std::int64_t jumps[] = {2 * 44100 + 735 * 7, 735 * 3, 3 * 44100, 735, 735 * 100, 735 * 101, 0};
  for (std::int64_t frame : jumps) {
    const auto& expected = walk[static_cast<std::size_t>(frame / 735)];
    EXPECT_EQ(spectrumAt(*walked, frame), expected) << "frame " << frame << " again";
    EXPECT_EQ(spectrumAt(*fresh, frame), expected) << "frame " << frame << " fresh";
  }
}

TEST_F(OfflineMusicTest, PcmSpansAreClippedToTheStream) {
  auto music = openTone(test_music::sine(441.0, 0.5), 10000);
  ASSERT_TRUE(music);
  const std::vector<float> span = music->readFloat(bytesOfFrames(9000), bytesOfFrames(12000));
  ASSERT_EQ(span.size(), 2u * 1000);
  for (std::size_t i = 0; i < span.size(); ++i) {
    const double expected = 0.5 * std::sin(2.0 * test_music::pi * 441.0 * (9000 + i / 2) / 44100.0);
    ASSERT_NEAR(span[i], expected, 0.01) << "sample " << i;
  }
  const std::vector<std::int16_t> pcm = music->readInt16(bytesOfFrames(9000), bytesOfFrames(12000));
  ASSERT_EQ(pcm.size(), span.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(pcm[i], toInt16(span[i]));

  EXPECT_EQ(music->readFloat(0, music->length()).size(), 2u * 10000);
  EXPECT_TRUE(music->readFloat(music->length(), music->length() + 400).empty());
}

TEST_F(OfflineMusicTest, MonoPlaysOnBothChannels) {
  auto music = openTone(test_music::sine(441.0, 0.5), 4410, 1);
  ASSERT_TRUE(music);
  EXPECT_EQ(music->length(), 4410 * bytesPerFrame);
  const std::vector<float> span = music->readFloat(0, music->length());
  ASSERT_EQ(span.size(), 2u * 4410);
  for (std::size_t i = 0; i < span.size(); i += 2) ASSERT_EQ(span[i], span[i + 1]);
  EXPECT_GT(*std::max_element(span.begin(), span.end()), 0.45f);
}

// Any rate and channel count plays: positions count the file's own frames, so seconds
// are the file's, and the spectrum's bins are the file's own (bin k is k * rate / 2048 Hz).
// The same tone on every channel comes out whole after the mix-down.
TEST(MusicFiles, AnyRateAndChannelCountPlays) {
  ScratchFolder dir;
  struct Case {
    int rate;
    int channels;
  };
  for (const Case c : {Case{48000, 1}, Case{22050, 2}, Case{44100, 6}, Case{32000, 3}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    const std::string path = dir.file("tone.ogg");
    const double onBin100AtRate = 100.0 * c.rate / spectrumFftSize;
    ASSERT_TRUE(test_music::writeVorbis(path, c.rate, test_music::sine(onBin100AtRate, 1.0, c.rate), c.channels, c.rate));
    AudioError error = AudioError::Unknown;
    auto music = OfflineMusic::open(path, error);
    ASSERT_TRUE(music);
    EXPECT_EQ(error, AudioError::None);
    EXPECT_EQ(music->rate(), c.rate);
    EXPECT_EQ(music->length(), bytesOfFrames(c.rate));
    EXPECT_DOUBLE_EQ(bytesToSeconds(music->length(), music->rate()), 1.0);
    ASSERT_EQ(music->setPosition(secondsToBytes(0.75, music->rate())), AudioError::None);
    std::vector<float> bins(spectrumBins);
    music->spectrum(bins.data());
    EXPECT_NEAR(bins[100], 1.0, codecTolerance);
    EXPECT_LT(bins[50], 0.01f);
    EXPECT_LT(bins[200], 0.01f);
  }
}

TEST_F(OfflineMusicTest, OpensFromMemoryAsFromAFile) {
  const std::string path = dir.file("memory.ogg");
  ASSERT_TRUE(test_music::writeVorbis(path, 22050, test_music::sine(440.0, 0.5)));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  AudioError error = AudioError::Unknown;
  auto fromFile = OfflineMusic::open(path, error);
  auto fromMemory = OfflineMusic::openMemory(bytes, "memory.ogg", error);
  ASSERT_TRUE(fromFile && fromMemory);
  EXPECT_EQ(fromMemory->length(), fromFile->length());
  EXPECT_EQ(fromMemory->readFloat(secondsToBytes(0.1, 22050), secondsToBytes(0.4, 22050)),
            fromFile->readFloat(secondsToBytes(0.1, 22050), secondsToBytes(0.4, 22050)));

  // Found by fuzzing: no bytes at all once copied from a null pointer. Cut files are
  // refused or shorter, never read past their end.
  for (const std::size_t keep : {std::size_t{0}, std::size_t{100}, bytes.size() / 2}) {
    SCOPED_TRACE(keep);
    testing::internal::CaptureStderr();
    auto cut = OfflineMusic::openMemory({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)}, "cut.ogg",
                                        error);
    const std::string err = testing::internal::GetCapturedStderr();
    if (cut) {
      EXPECT_LE(cut->length(), fromFile->length());
      EXPECT_LE(cut->readFloat(0, cut->length()).size(), 2u * 22050);
    } else {
      EXPECT_NE(err.find("\"cut.ogg\""), std::string::npos) << err;
    }
  }
}

// Every refused file gives its code and one stderr line naming the file, whichever mode
// opens it.
TEST(MusicFiles, RefusedFilesGiveTheirCode) {
  ScratchFolder dir;
  std::ofstream(dir.file("text.ogg")) << "This is not music.\n";
  std::ofstream(dir.file("empty.ogg"));

  struct Case {
    std::string name;
    AudioError error;
  };
  const Case cases[] = {{"missing.ogg", AudioError::FileOpen},
                        {"text.ogg", AudioError::FileFormat},
                        {"empty.ogg", AudioError::FileFormat}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioError error = AudioError::None;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OfflineMusic::open(dir.file(c.name), error));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, c.error);
    EXPECT_NE(err.find(dir.file(c.name)), std::string::npos) << err;
    EXPECT_NE(err.find("(error " + std::to_string(audioErrorCode(c.error)) + ")"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_EQ(audioErrorCode(AudioError::FileOpen), 2);
  EXPECT_EQ(audioErrorCode(AudioError::FileFormat), 41);
}

}  // namespace
