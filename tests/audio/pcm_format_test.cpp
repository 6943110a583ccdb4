// Conversions between seconds, bytes and 16-bit samples.
#include "audio/pcm_format.h"

#include <gtest/gtest.h>

namespace {

TEST(PcmFormat, SecondsGiveWholeFrames) {
  struct Case {
    double seconds;
    std::int64_t frames;
  };
  // The restart of the music: row 120 at 93 beats per minute, 8 rows a beat, as the
  // program computes it (a float product) and as a literal.
  const float rowDuration = 60.0f / 93.0f * 0.125f;
  const Case cases[] = {{0.0, 0},
                        {1.0, 44100},
                        {9.6774187, 426774},
                        {static_cast<double>(rowDuration * 120.0f), 426774},
                        {0.5 / 44100.0, 0},
                        {156.774, 6913733}};
  for (const Case& c : cases) {
    EXPECT_EQ(secondsToBytes(c.seconds, 44100), c.frames * bytesPerFrame) << c.seconds << " s";
  }
}

// A position read back in seconds converts to the same byte position.
TEST(PcmFormat, BytesSurviveTheRoundTripThroughSeconds) {
  for (std::int64_t frame = 0; frame < 8000000; frame += 997) {
    const std::int64_t bytes = bytesOfFrames(frame);
    ASSERT_EQ(secondsToBytes(bytesToSeconds(bytes, 44100), 44100), bytes) << "frame " << frame;
  }
  EXPECT_DOUBLE_EQ(bytesToSeconds(176400, 44100), 1.0);
  // At the file's own rate: a second is 48000 or 22050 frames.
  EXPECT_DOUBLE_EQ(bytesToSeconds(192000, 48000), 1.0);
  EXPECT_EQ(secondsToBytes(0.5, 22050), 11025 * bytesPerFrame);
  for (std::int64_t frame = 0; frame < 1000000; frame += 1009) {
    ASSERT_EQ(secondsToBytes(bytesToSeconds(bytesOfFrames(frame), 22050), 22050), bytesOfFrames(frame));
  }
}

TEST(PcmFormat, FloatSamplesBecomeClippedInt16) {
  EXPECT_EQ(toInt16(0.0f), 0);
  EXPECT_EQ(toInt16(0.5f), 16384);
  EXPECT_EQ(toInt16(-0.5f), -16384);
  EXPECT_EQ(toInt16(1.0f), 32767);
  EXPECT_EQ(toInt16(-1.0f), -32768);
  EXPECT_EQ(toInt16(3.0f), 32767);
  EXPECT_EQ(toInt16(-3.0f), -32768);
}

}  // namespace
