// Implementation of the shared effects. All of them are time-invariant, so two stretches of
// music with the same input history produce the same output: the loop seam relies on that.
#include "effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp.h"

namespace music {

// start is a fractional sample position. The curve covers samples from ceil(start) for 0.45 s
// (19845 samples), clipped to the buffer. It rises smoothly over 6 ms, decays with an 85 ms time
// constant, and fades to zero between 0.3 and 0.45 s.
void DuckCurve::addKick(double start) {
  const int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(start)));
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(depth_.size()),
                                         first + static_cast<int64_t>(0.45 * 44100));
  for (int64_t i = first; i < last; ++i) {
    const double t = (static_cast<double>(i) - start) / 44100.0;
    const double d = t < 0.006 ? smoothStep(t / 0.006)
                               : std::exp(-(t - 0.006) / 0.085) *
                                     (1.0 - smoothStep((t - 0.3) / 0.15));
    // Taking the maximum means overlapping kicks never push the depth above 1.
    depth_[i] = std::max(depth_[i], static_cast<float>(d));
  }
}

// Each sample's gain is 1 - amount × depth; with amount 1, a kick's peak silences the bus. The bus
// must be no longer than the curve.
void DuckCurve::apply(StereoBuffer& bus, double amount) const {
  for (int64_t i = 0; i < bus.size(); ++i) {
    const float g = static_cast<float>(1.0 - amount * depth_[i]);
    bus.left[i] *= g;
    bus.right[i] *= g;
  }
}

void renderPingPongDelay(const StereoBuffer& send, int64_t delaySamples, double feedback,
                         StereoBuffer& out, StereoBuffer* reverbFeed, double reverbAmount) {
  // Both lines are circular buffers of delaySamples each, so delaySamples must be at least 1. Each
  // slot is read before it is overwritten, so every echo returns exactly delaySamples later.
  std::vector<double> lineL(delaySamples, 0.0), lineR(delaySamples, 0.0);
  OnePole darkL, darkR, thinL, thinR;
  darkL.setLowpass(3200.0);
  darkR.setLowpass(3200.0);
  thinL.setLowpass(220.0);
  thinR.setLowpass(220.0);
  int64_t pos = 0;
  for (int64_t i = 0; i < send.size(); ++i) {
    const double echoL = lineL[pos], echoR = lineR[pos];
    // The input enters on the left only; each repeat then crosses to the other side.
    const double in = 0.5 * (send.left[i] + send.right[i]);
    // The left line takes the mono input plus the right echo, and the right line takes only the
    // left echo. Every round passes through a 3200 Hz lowpass and a 220 Hz highpass, so each
    // repeat loses both highs and lows.
    const double nextL = thinL.highpass(darkL.lowpass(in + feedback * echoR));
    const double nextR = thinR.highpass(darkR.lowpass(feedback * echoL));
    lineL[pos] = nextL;
    lineR[pos] = nextR;
    // Only the echoes reach out; the dry send is not added.
    out.add(i, echoL, echoR);
    if (reverbFeed) reverbFeed->add(i, echoL * reverbAmount, echoR * reverbAmount);
    if (++pos == delaySamples) pos = 0;
  }
}

namespace {

class Comb {
 public:
  explicit Comb(int length) : buffer_(length, 0.0) {}
  double process(double x, double feedback, double damp) {
    const double y = buffer_[pos_];
    // store_ is a one-pole lowpass inside the feedback loop: a higher damp gives a darker tail.
    store_ = y * (1.0 - damp) + store_ * damp;
    buffer_[pos_] = x + store_ * feedback;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return y;
  }

 private:
  std::vector<double> buffer_;
  size_t pos_ = 0;
  double store_ = 0.0;
};

class Allpass {
 public:
  explicit Allpass(int length) : buffer_(length, 0.0) {}
  double process(double x) {
    const double b = buffer_[pos_];
    buffer_[pos_] = x + b * 0.5;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return b - x;
  }

 private:
  std::vector<double> buffer_;
  size_t pos_ = 0;
};

struct ReverbChannel {
  std::vector<Comb> combs;
  std::vector<Allpass> allpasses;
  // The right channel lengthens every comb and allpass by 23 samples, so its tail differs from the
  // left's.
  explicit ReverbChannel(int spread) {
    for (int len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs.emplace_back(len + spread);
    for (int len : {556, 441, 341, 225}) allpasses.emplace_back(len + spread);
  }
  double process(double x) {
    double sum = 0.0;
    for (auto& c : combs) sum += c.process(x, 0.86, 0.3);
    for (auto& a : allpasses) sum = a.process(sum);
    return sum;
  }
};

}  // namespace

void renderReverb(const StereoBuffer& send, double wet, StereoBuffer& out) {
  ReverbChannel left(0), right(23);
  OnePole lowCutL, lowCutR;
  lowCutL.setLowpass(180.0);
  lowCutR.setLowpass(180.0);
  // 882 samples is 20 ms at 44100 Hz; until then, both inputs are held at zero.
  const int64_t preDelay = 882;  // 20 ms keeps the attacks clear of the tail
  const double inputGain = 0.03;
  for (int64_t i = 0; i < send.size(); ++i) {
    const int64_t j = i - preDelay;
    const double inL = j >= 0 ? lowCutL.highpass(send.left[j]) : 0.0;
    const double inR = j >= 0 ? lowCutR.highpass(send.right[j]) : 0.0;
    const double mono = (inL + inR) * inputGain;
    // Each side receives the mono sum plus its own side again, so its own side counts double.
    const double l = left.process(mono + inL * inputGain);
    const double r = right.process(mono + inR * inputGain);
    out.add(i, wet * l, wet * r);
  }
}

void limitPeaks(StereoBuffer& mix, double threshold, int lookahead, double releaseSeconds) {
  const int64_t n = mix.size();
  // Gain each sample needs on its own.
  std::vector<float> need(n);
  for (int64_t i = 0; i < n; ++i) {
    const double peak = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i]));
    need[i] = static_cast<float>(peak > threshold ? threshold / peak : 1.0);
  }
  // Lowest need over the coming window, then averaged over the same window: the average of
  // values that are all at most need[m] reaches need[m] by sample m, smoothly.
  std::vector<float> ahead(n);
  for (int64_t i = 0; i < n; ++i) {
    float m = 1.0f;
    // This is the lowest need from i through i + lookahead; the scan costs lookahead + 1 steps per
    // sample.
    for (int64_t k = i; k < std::min(n, i + lookahead + 1); ++k) m = std::min(m, need[k]);
    ahead[i] = m;
  }
  const double recover = 1.0 - std::exp(-1.0 / (releaseSeconds * 44100.0));
  double sum = 0.0, gain = 1.0;
  for (int64_t i = 0; i < n; ++i) {
    sum += ahead[i];
    if (i > lookahead) sum -= ahead[i - lookahead - 1];
    // Until the window fills, the running average of fewer values could sit above ahead[i], so the
    // lower of the two is used.
    const double smooth = i >= lookahead ? sum / (lookahead + 1) : std::min<double>(ahead[i], sum / (i + 1));
    // Gain drops at once to the smoothed need but recovers only a fraction recover of the
    // remaining gap per sample; a release of 0.05 s gives about 1/2205.
    gain = std::min(smooth, gain + (1.0 - gain) * recover);
    mix.left[i] = static_cast<float>(mix.left[i] * gain);
    mix.right[i] = static_cast<float>(mix.right[i] * gain);
  }
}

void removeSubsonic(StereoBuffer& mix) {
  // One-pole DC blocker at about 8 Hz: far below the lowest bass note (41 Hz).
  const double r = std::exp(-2.0 * kPi * 8.0 / 44100.0);
  double xl = 0.0, yl = 0.0, xr = 0.0, yr = 0.0;
  for (int64_t i = 0; i < mix.size(); ++i) {
    const double l = mix.left[i], rr = mix.right[i];
    // This is the recurrence y = x - x_prev + r × y_prev, with r about 0.99886; each channel keeps
    // its own history.
    yl = l - xl + r * yl;
    xl = l;
    yr = rr - xr + r * yr;
    xr = rr;
    mix.left[i] = static_cast<float>(yl);
    mix.right[i] = static_cast<float>(yr);
  }
}

}  // namespace music
