// The magnitude spectrum the music analysis reads: a 2048-sample real FFT of a mono
// signal under a Hann window, of which the 1024 lowest bins (DC included) are kept. Each
// bin is 2·|X[k]| / Σw, so a full-scale sine exactly on a bin reads 1.0.
#pragma once

#include <vector>

struct kiss_fftr_state;

constexpr int spectrumFftSize = 2048;
constexpr int spectrumBins = 1024;

class SpectrumAnalyser {
 public:
  SpectrumAnalyser();  // throws std::bad_alloc when the FFT cannot be set up
  ~SpectrumAnalyser();
  SpectrumAnalyser(const SpectrumAnalyser&) = delete;
  SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

  // `mono` holds spectrumFftSize samples, oldest first; `bins` receives spectrumBins values.
  void analyse(const float* mono, float* bins);

 private:
  kiss_fftr_state* fft_ = nullptr;
  std::vector<float> window_;
  float windowSum_ = 0.0f;
  std::vector<float> windowed_;
  std::vector<float> spectrum_;  // spectrumFftSize / 2 + 1 complex values, as pairs
};
