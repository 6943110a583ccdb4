// The spectrum's scale and window on synthetic signals, without files or devices.
#include "audio/spectrum_analyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

std::vector<float> sineBlock(double cyclesPerBlock, double amplitude, double phase = 0.3) {
  std::vector<float> block(spectrumFftSize);
  for (int n = 0; n < spectrumFftSize; ++n) {
    block[n] = static_cast<float>(amplitude * std::sin(2.0 * pi * cyclesPerBlock * n / spectrumFftSize + phase));
  }
  return block;
}

std::vector<float> analyse(const std::vector<float>& block) {
  SpectrumAnalyser analyser;
  std::vector<float> bins(spectrumBins, -1.0f);
  analyser.analyse(block.data(), bins.data());
  return bins;
}

struct OnBin {
  int bin;
  double amplitude;
};

class SineOnBin : public testing::TestWithParam<OnBin> {};

// A sine exactly on a bin reads its amplitude there and half of it on the two neighbours
// (the Hann window's main lobe); every other bin stays empty. (Next to bin 1, the DC bin
// also catches the mirror image, so its value depends on the phase.)
TEST_P(SineOnBin, ReadsItsAmplitude) {
  const OnBin c = GetParam();
  const std::vector<float> bins = analyse(sineBlock(c.bin, c.amplitude));
  for (int k = c.bin == 1 ? 1 : 0; k < spectrumBins; ++k) {
    double expected = 0.0;
    if (k == c.bin) expected = c.amplitude;
    if (k == c.bin - 1 || k == c.bin + 1) expected = c.amplitude / 2;
    EXPECT_NEAR(bins[k], expected, 1e-4) << "bin " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Bins, SineOnBin,
                         testing::Values(OnBin{1, 1.0}, OnBin{3, 1.0}, OnBin{100, 1.0}, OnBin{1022, 1.0},
                                         OnBin{40, 0.25}),
                         [](const testing::TestParamInfo<OnBin>& info) {
                           return "bin" + std::to_string(info.param.bin) + "_level" +
                                  std::to_string(static_cast<int>(info.param.amplitude * 100));
                         });

// 50 Hz lies between bins 2 and 3 (21.53 Hz apart): the Hann response at offsets 0.32 and
// 0.68 of a bin gives about 0.94 and 0.74.
TEST(SpectrumAnalyser, SineBetweenBinsSpreadsOverItsNeighbours) {
  const double cycles = 50.0 * spectrumFftSize / 44100.0;
  const std::vector<float> bins = analyse(sineBlock(cycles, 1.0));
  const auto peak = std::max_element(bins.begin(), bins.end()) - bins.begin();
  EXPECT_EQ(peak, 2);
  EXPECT_NEAR(bins[2], 0.938, 0.02);
  EXPECT_NEAR(bins[3], 0.736, 0.02);
  for (int k = 8; k < spectrumBins; ++k) EXPECT_LT(bins[k], 0.01) << "bin " << k;
}

TEST(SpectrumAnalyser, SilenceReadsZero) {
  const std::vector<float> bins = analyse(std::vector<float>(spectrumFftSize, 0.0f));
  for (float value : bins) EXPECT_EQ(value, 0.0f);
}

}  // namespace
