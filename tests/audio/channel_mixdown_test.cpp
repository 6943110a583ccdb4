// The fold of a file's channels into the stereo pair the device plays.
#include "audio/channel_mixdown.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One frame whose channel c holds values[c]; returns the stereo pair.
std::pair<float, float> fold(const std::vector<float>& values) {
  std::vector<const float*> planes;
  for (const float& v : values) planes.push_back(&v);
  float stereo[2] = {-9, -9};
  mixDownToStereo(planes.data(), static_cast<int>(values.size()), 1, stereo);
  return {stereo[0], stereo[1]};
}

constexpr float c = 0.70710678f;  // -3 dB

TEST(ChannelMixdown, EachLayoutGoesToItsSide) {
  struct Case {
    std::vector<float> channels;
    float left;
    float right;
  };
  const Case cases[] = {
      {{0.5f}, 0.5f, 0.5f},                                        // mono on both
      {{0.25f, -0.75f}, 0.25f, -0.75f},                            // stereo as it is
      {{1, 0, 0}, 1 / (1 + c), 0},                                 // L C R: left alone
      {{0, 1, 0}, c / (1 + c), c / (1 + c)},                       // the centre on both
      {{0, 0, 1, 0}, c / (1 + c), 0},                              // quad: rear left
      {{0, 0, 0, 0, 0, 1}, 0, 0},                                  // 5.1: the LFE is left out
      {{0, 0, 1, 0, 0, 0}, 0, 1 / (1 + 2 * c)},                    // 5.1: front right
      {{0, 0, 0, 0, 0, 1, 0}, c / (1 + 3 * c), c / (1 + 3 * c)},   // 6.1: rear centre
      {{0, 0, 0, 0, 0, 0, 1, 0}, 0, c / (1 + 3 * c)},              // 7.1: rear right
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 5},                         // no defined order: the mean
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.channels.size());
    const auto [left, right] = fold(k.channels);
    EXPECT_NEAR(left, k.left, 1e-6);
    EXPECT_NEAR(right, k.right, 1e-6);
  }
}

// Full scale on every channel stays full scale: nothing clips, nothing is lost.
TEST(ChannelMixdown, FullScaleEverywhereStaysFullScale) {
  for (int channels = 1; channels <= 12; ++channels) {
    std::vector<float> values(channels, 1.0f);
    if (channels == 6) values[5] = 0;  // the LFE does not count
    if (channels == 7 || channels == 8) values.back() = 0;
    const auto [left, right] = fold(values);
    EXPECT_NEAR(left, 1.0f, 1e-6) << channels;
    EXPECT_NEAR(right, 1.0f, 1e-6) << channels;
  }
}

}  // namespace
