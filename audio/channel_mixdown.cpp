/*
 * Gives each Vorbis channel a pair of left and right weights, looked up by channel count. Each
 * side sums the weighted samples of every channel, divided by that side's total weight.
 */
#include "audio/channel_mixdown.h"

#include <array>

namespace {

struct Weights {
  float left;
  float right;
};

constexpr float minus3dB = 0.70710678f;
constexpr Weights frontLeft{1, 0};
constexpr Weights frontRight{0, 1};
constexpr Weights centre{minus3dB, minus3dB};
constexpr Weights surroundLeft{minus3dB, 0};
constexpr Weights surroundRight{0, minus3dB};
constexpr Weights lowFrequency{0, 0};

// Per channel count 3 to 8, in the Vorbis channel order.
constexpr std::array<std::array<Weights, 8>, 6> layouts = {{
    {frontLeft, centre, frontRight},
    {frontLeft, frontRight, surroundLeft, surroundRight},
    {frontLeft, centre, frontRight, surroundLeft, surroundRight},
    {frontLeft, centre, frontRight, surroundLeft, surroundRight, lowFrequency},
    {frontLeft, centre, frontRight, surroundLeft, surroundRight, centre, lowFrequency},  // rear centre
    {frontLeft, centre, frontRight, surroundLeft, surroundRight, surroundLeft, surroundRight, lowFrequency},
}};

Weights weightsOf(int channelCount, int channel) {
  if (channelCount >= 3 && channelCount <= 8) return layouts[channelCount - 3][channel];
  // Counts outside 3 to 8 weigh every channel 1 on both sides.
  return {1, 1};
}

}  // namespace

void mixDownToStereo(const float* const* channels, int channelCount, long frames, float* stereo) {
  if (channelCount == 1 || channelCount == 2) {
    const float* left = channels[0];
    // For mono the same plane feeds both sides, since channels[channelCount - 1] is channels[0].
    const float* right = channels[channelCount - 1];
    for (long i = 0; i < frames; ++i) {
      stereo[2 * i] = left[i];
      stereo[2 * i + 1] = right[i];
    }
    return;
  }
  float leftSum = 0;
  float rightSum = 0;
  // The totals depend only on the layout, so they are summed once: for 5.1, left is 1 + 0.707 +
  // 0.707 = 2.414.
  for (int c = 0; c < channelCount; ++c) {
    leftSum += weightsOf(channelCount, c).left;
    rightSum += weightsOf(channelCount, c).right;
  }
  for (long i = 0; i < frames; ++i) {
    float left = 0;
    float right = 0;
    for (int c = 0; c < channelCount; ++c) {
      const Weights w = weightsOf(channelCount, c);
      left += w.left * channels[c][i];
      right += w.right * channels[c][i];
    }
    // A full-scale sample on every channel gives exactly 1 on each side.
    stereo[2 * i] = left / leftSum;
    stereo[2 * i + 1] = right / rightSum;
  }
}
