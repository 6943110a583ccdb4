// Damaged music files found by fuzzing (damaged copies of short Ogg Vorbis files): one
// makes libvorbis 1.3.7 divide by zero in its residue decoding, one claims a length that
// overflows every position. The decoder must refuse them or count them as damaged, not
// die with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/offline_music.h"
#include "audio/pcm_format.h"
#include "audio/spectrum_analyser.h"

namespace {

const std::string dataFolder = std::string(VORLUND_SOURCE_DIR) + "/tests/audio/data/";
const std::string faultingFile = dataFolder + "residue_divides_by_zero.ogg";

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(DamagedMusic, ALibraryFaultMakesTheFileDamagedNotTheProcessDead) {
  const std::vector<std::uint8_t> bytes = fileBytes(faultingFile);
  ASSERT_FALSE(bytes.empty());
  for (const bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "from memory" : "from the file");
    AudioError error = AudioError::Unknown;
    testing::internal::CaptureStderr();
    auto music = fromMemory ? OfflineMusic::openMemory(bytes, "damaged.ogg", error)
                            : OfflineMusic::open(faultingFile, error);
    ASSERT_TRUE(music) << "the file opens: its fault is in the audio data";
    // The whole file, then the spectrum in its middle: the decoder meets the fault.
    const std::vector<float> all = music->readFloat(0, music->length());
    ASSERT_EQ(music->setPosition(music->length() / 2), AudioError::None);
    std::vector<float> bins(spectrumBins);
    music->spectrum(bins.data());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is damaged: decoding it failed (error 41)"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "reported once: " << err;
    EXPECT_LE(all.size(), static_cast<std::size_t>(2 * framesOfBytes(music->length())));
    EXPECT_TRUE(std::all_of(bins.begin(), bins.end(), [](float b) { return b == 0.0f; }))
        << "nothing is decoded after the fault";
  }
}

TEST(DamagedMusic, AnEndlessLengthIsRefused) {
  AudioError error = AudioError::Unknown;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(OfflineMusic::open(dataFolder + "claims_endless_length.ogg", error));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error, AudioError::FileFormat);
  EXPECT_NE(err.find("more than a day: it is damaged (error 41)"), std::string::npos) << err;
}

// The guard covers calls into the library only: the same fault anywhere else still ends
// the process.
TEST(DamagedMusicDeathTest, ArithmeticFaultsElsewhereStillEndTheProcess) {
  EXPECT_DEATH(
      {
        AudioError error = AudioError::Unknown;
        auto music = OfflineMusic::open(faultingFile, error);  // the guard is in place from here
        volatile int zero = 0;
        volatile int seven = 7;  // 1 / x compiles to a comparison, not a division
        volatile int quotient = seven / zero;
        (void)quotient;
      },
      "");
}
