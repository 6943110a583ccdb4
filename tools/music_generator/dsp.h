// Small building blocks of the synthesizer: noise, band-limited oscillators, a state-variable
// filter, envelope shapes and panning. Everything is double precision and free of hidden state
// so a render is the same on every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace music {

constexpr double kPi = 3.14159265358979323846;

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

inline uint32_t hashCombine(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// xorshift32: white noise in [-1, 1) from a fixed seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x2545F491u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ >> 8) * (2.0 / 16777216.0) - 1.0;
  }
  double uniform() { return 0.5 * (next() + 1.0); }

 private:
  uint32_t state_;
};

// Correction around a waveform step, so saws and pulses do not alias into harsh whistles.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A phase accumulator offering the usual waveforms; call advance() once per sample.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  void setFrequency(double hz) { dt_ = std::clamp(hz / 44100.0, 0.0, 0.49); }
  double sine() const { return std::sin(2.0 * kPi * phase_); }
  double saw() const { return 2.0 * phase_ - 1.0 - polyBlep(phase_, dt_); }
  double pulse(double width) const {
    double v = phase_ < width ? 1.0 : -1.0;
    v += polyBlep(phase_, dt_);
    double shifted = phase_ + 1.0 - width;
    shifted -= std::floor(shifted);
    v -= polyBlep(shifted, dt_);
    return v;
  }
  double triangle() const { return 1.0 - 4.0 * std::fabs(phase_ - 0.5); }
  void advance() {
    phase_ += dt_;
    phase_ -= std::floor(phase_);
  }
  double phase() const { return phase_; }

 private:
  double phase_ = 0.0;
  double dt_ = 0.0;
};

// Trapezoidal state-variable filter: stays stable while its cutoff moves every sample.
class SvfFilter {
 public:
  struct Out {
    double low, band, high;
  };
  void setup(double cutoffHz, double q) {
    const double fc = std::clamp(cutoffHz, 10.0, 0.45 * 44100.0);
    const double g = std::tan(kPi * fc / 44100.0);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  Out process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

// One-pole smoothing filter, used for damping inside feedback loops.
class OnePole {
 public:
  void setLowpass(double cutoffHz) { coeff_ = std::exp(-2.0 * kPi * cutoffHz / 44100.0); }
  double lowpass(double x) {
    state_ = x + coeff_ * (state_ - x);
    return state_;
  }
  double highpass(double x) { return x - lowpass(x); }

 private:
  double coeff_ = 0.0, state_ = 0.0;
};

// 0 -> 1 with zero slope at both ends.
inline double smoothStep(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return u * u * (3.0 - 2.0 * u);
}

// Attack-decay-sustain envelope gated for gateSeconds, then a release that reaches exactly zero
// after releaseSeconds with zero slope, so no voice ever ends on a step.
struct Adsr {
  double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.1;

  double gated(double t) const {
    if (t < attack) return smoothStep(t / attack);
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
  }
  double level(double t, double gateSeconds) const {
    if (t < 0.0) return 0.0;
    if (t < gateSeconds) return gated(t);
    const double u = (t - gateSeconds) / release;
    if (u >= 1.0) return 0.0;
    const double w = 1.0 - u;
    return gated(gateSeconds) * w * w * w;
  }
  double length(double gateSeconds) const { return gateSeconds + release; }
};

// Percussive shape: short smooth attack, exponential decay, and a smooth fade to zero at the end.
inline double percussive(double t, double attack, double decay, double length) {
  if (t < 0.0 || t >= length) return 0.0;
  const double rise = t < attack ? smoothStep(t / attack) : 1.0;
  const double fadeStart = 0.8 * length;
  const double fade = t > fadeStart ? 1.0 - smoothStep((t - fadeStart) / (length - fadeStart)) : 1.0;
  return rise * std::exp(-t / decay) * fade;
}

// Equal-power pan; pan -1 is hard left, 0 centre (unity on both sides), 1 hard right.
struct PanGains {
  double left, right;
};
inline PanGains panGains(double pan) {
  const double theta = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  return {std::cos(theta) * std::sqrt(2.0), std::sin(theta) * std::sqrt(2.0)};
}

}  // namespace music
