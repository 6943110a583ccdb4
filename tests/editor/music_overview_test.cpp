// The music under the timeline: peaks per pixel column at any zoom, and the bands of the
// spectrum row by row, from decoded samples.
#include "editor/music_overview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int rate = 16000;
constexpr double rowSeconds = 0.05;  // 800 samples a row, 20 rows a second

// One second of silence, then a second of a 100 Hz tone at half scale, then one of a
// 5 kHz tone at full scale.
std::vector<float> threeSeconds() {
  std::vector<float> mono(3 * rate, 0.0f);
  for (int i = rate; i < 2 * rate; ++i) mono[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 100 * i / rate));
  for (int i = 2 * rate; i < 3 * rate; ++i) mono[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 5000.0 * i / rate));
  return mono;
}

}  // namespace

TEST(MusicOverview, PeaksFollowTheZoom) {
  MusicOverview music(threeSeconds(), rate, rowSeconds);
  EXPECT_NEAR(music.rows(), 60, 1e-9);
  const std::vector<WavePeak>& tenRows = music.columns(20);  // a column a second
  ASSERT_EQ(tenRows.size(), 3u);
  EXPECT_EQ(tenRows[0].low, 0);
  EXPECT_EQ(tenRows[0].high, 0);
  EXPECT_NEAR(tenRows[1].high, 0.5, 1e-3);
  EXPECT_NEAR(tenRows[1].low, -0.5, 1e-3);
  EXPECT_NEAR(tenRows[2].high, 1.0, 1e-3);

  const std::vector<WavePeak>& fine = music.columns(0.05);  // 40 samples a column, under a bucket
  EXPECT_GE(fine.size(), 1200u);
  EXPECT_EQ(fine[200].high, 0) << "still silent at 0.5 s";
  EXPECT_GT(fine[500].high, 0.3f) << "the low tone at 1.25 s";
  EXPECT_EQ(&music.columns(20), &tenRows) << "a zoom seen before is not worked out again";
}

TEST(MusicOverview, BandsShowWhereTheSoundIs) {
  const MusicOverview music(threeSeconds(), rate, rowSeconds);
  EXPECT_EQ(music.bandRows(), 60);
  const auto& silent = music.bandsAt(10);
  for (float level : silent) EXPECT_EQ(level, 0);
  const auto& low = music.bandsAt(30);
  EXPECT_GT(low[1], 0.8f) << "100 Hz lies in the band from 80 Hz";
  EXPECT_LT(low[6], 0.5f);
  const auto& high = music.bandsAt(50);
  EXPECT_GT(high[6], 0.8f) << "5 kHz lies in the band from 4 kHz";
  EXPECT_LT(high[1], 0.5f);
  for (float level : music.bandsAt(400)) EXPECT_EQ(level, 0) << "past the end";
}

TEST(MusicOverview, RelativeBandsShowAChangeInLoudMusic) {
  // A loud low tone throughout; from the middle a quiet 5 kHz tone joins it.
  std::vector<float> mono(4 * rate);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    mono[i] = 0.8f * static_cast<float>(std::sin(2 * std::numbers::pi * 100 * t));
    if (i >= mono.size() / 2) mono[i] += 0.02f * static_cast<float>(std::sin(2 * std::numbers::pi * 5000 * t));
  }
  const MusicOverview music(mono, rate, rowSeconds);
  EXPECT_LT(music.bandsAt(60)[6] - music.bandsAt(20)[6], 0.6f) << "quiet in absolute terms";
  EXPECT_LT(music.relativeBandsAt(20)[6], 0.1f);
  EXPECT_GT(music.relativeBandsAt(60)[6], 0.9f) << "the whole way up against itself";
  EXPECT_NEAR(music.relativeBandsAt(20)[1], music.relativeBandsAt(60)[1], 0.2f) << "the low tone did not change";
}

TEST(MusicOverview, DecodesTheSoundtrack) {
  std::string problem;
  std::unique_ptr<MusicOverview> music =
      MusicOverview::decode(std::string(VORLUND_SOURCE_DIR) + "/data/Musik.ogg", 60.0 / 93 / 8, problem);
  ASSERT_TRUE(music) << problem;
  EXPECT_NEAR(music->rows(), 1944, 0.5);
  EXPECT_FALSE(MusicOverview::decode("/nonexistent/Musik.ogg", 0.08, problem));
  EXPECT_NE(problem.find("/nonexistent/Musik.ogg"), std::string::npos);
}
