// Hann-windowed real FFT through KissFFT.
#include "audio/spectrum_analyser.h"

#include <cmath>
#include <new>

#include <kissfft/kiss_fftr.h>

SpectrumAnalyser::SpectrumAnalyser()
    : window_(spectrumFftSize), windowed_(spectrumFftSize), spectrum_(2 * (spectrumFftSize / 2 + 1)) {
  fft_ = kiss_fftr_alloc(spectrumFftSize, 0, nullptr, nullptr);
  if (!fft_) throw std::bad_alloc();
  // The periodic Hann window: its transform vanishes two bins away, so a sine on a bin
  // leaks nothing onto its mirror image and reads exactly its amplitude.
  const double pi = std::acos(-1.0);
  double sum = 0.0;
  for (int n = 0; n < spectrumFftSize; ++n) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * pi * n / spectrumFftSize);
    window_[n] = static_cast<float>(w);
    sum += w;
  }
  windowSum_ = static_cast<float>(sum);
}

SpectrumAnalyser::~SpectrumAnalyser() { kiss_fftr_free(fft_); }

void SpectrumAnalyser::analyse(const float* mono, float* bins) {
  for (int n = 0; n < spectrumFftSize; ++n) windowed_[n] = mono[n] * window_[n];
  auto* out = reinterpret_cast<kiss_fft_cpx*>(spectrum_.data());
  kiss_fftr(fft_, windowed_.data(), out);
  const float scale = 2.0f / windowSum_;
  for (int k = 0; k < spectrumBins; ++k) bins[k] = std::hypot(out[k].r, out[k].i) * scale;
}
