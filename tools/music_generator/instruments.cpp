// Synthesis of every instrument: analogue-style drums from sine sweeps and filtered noise,
// subtractive bass, lead, pluck and pad voices, and a two-operator FM bell.
#include "instruments.h"

#include <array>
#include <cmath>

#include "dsp.h"

namespace music {
namespace {

// Sample rate that turns seconds into samples: note starts arrive as sample positions, while t
// inside each voice is in seconds.
constexpr double kRate = 44100.0;

// Calls body(i, t) for every whole sample i covered by [start, start + seconds), t in seconds
// since the (fractional) start.
template <typename Body>
void forEachSample(const Mixer& mixer, double start, double seconds, Body body) {
  // Rounding the start up makes the first rendered sample the first whole index at or after it, so
  // t is never negative. Start 100.3 gives sample 101 with t = 0.7 / 44100 s.
  int64_t first = static_cast<int64_t>(std::ceil(start));
  // The end is exclusive and clamped to the mixer length, so a voice running past the piece stops
  // there. Start 100.3 with 0.001 s gives ceil(144.4) = 145, so samples 101 to 144 are rendered.
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(std::ceil(start + seconds * kRate)),
                                         mixer.length());
  // A voice that begins before sample 0 is clipped here, but t is still measured from its true
  // start, so it enters part way through its envelope.
  if (first < 0) first = 0;
  for (int64_t i = first; i < last; ++i) body(i, (static_cast<double>(i) - start) / kRate);
}

// The six detuned square waves of an analogue hi-hat, summed; metallic rather than hissy.
class MetalSource {
 public:
  // scale multiplies all six frequencies alike and keeps their ratios. The hat's 2.0 puts them
  // between 526 and 1690 Hz; the crash uses 3.1 and 3.3 for its two channels.
  explicit MetalSource(double scale) {
    static constexpr std::array<double, 6> kFreqs = {263.0, 400.0, 421.0, 474.0, 587.0, 845.0};
    for (size_t k = 0; k < kFreqs.size(); ++k) osc_[k].setFrequency(kFreqs[k] * scale);
  }
  // Takes one sample from each oscillator and then advances it; dividing by six keeps the sum
  // within the range of a single oscillator.
  double next() {
    double s = 0.0;
    for (auto& o : osc_) {
      s += o.pulse(0.5);
      o.advance();
    }
    return s / 6.0;
  }

 private:
  std::array<Oscillator, 6> osc_;
};

}  // namespace

// The tail lasts 3.5 decay times but at least half a second, so decay 0.3 gives 1.05 s and decay
// 0.1 gives 0.5 s.
void renderKick(Mixer& mixer, double start, double velocity, double decaySeconds,
                const Placement& place) {
  const double length = std::max(0.5, decaySeconds * 3.5);
  const PanGains pg = panGains(place.pan);
  double phase = 0.0;
  Noise noise(0x4B1C4u);
  SvfFilter click;
  click.setup(3200.0, 0.9);
  forEachSample(mixer, start, length, [&](int64_t i, double t) {
    // Pitch starts at 47 + 115 + 28 = 190 Hz and falls toward 47 Hz. After 28 ms the fast term has
    // dropped from 115 to about 42 Hz.
    const double hz = 47.0 + 115.0 * std::exp(-t / 0.028) + 28.0 * std::exp(-t / 0.11);
    const double amp = percussive(t, 0.0015, decaySeconds, length);
    // tanh flattens the sine toward a square, and dividing by tanh(1.4) scales it back so that a
    // full-envelope peak still reaches exactly 1.
    const double body = std::tanh(1.4 * std::sin(2.0 * kPi * phase) * amp) / std::tanh(1.4);
    // Phase is accumulated in cycles, so the sweeping frequency bends the wave without making it
    // jump.
    phase += hz / kRate;
    const double tick = click.process(noise.next()).band * percussive(t, 0.0008, 0.004, 0.03);
    const double x = velocity * (body + 0.35 * tick);
    mixer.write(place, i, x * pg.left, x * pg.right);
  });
}

// Each channel gets its own noise stream and band centre (1150 and 1250 Hz). The voice is written
// as a stereo pair, so place.pan is not applied.
void renderClap(Mixer& mixer, double start, double velocity, uint32_t seed, const Placement& place) {
  Noise noiseL(seed), noiseR(hashCombine(seed, 1));
  SvfFilter bandL, bandR;
  bandL.setup(1150.0, 1.3);
  bandR.setup(1250.0, 1.3);
  Oscillator body;
  forEachSample(mixer, start, 0.5, [&](int64_t i, double t) {
    double env = 0.0;
    // Three short bursts at 0, 10.5 and 21 ms, plus a longer tail that starts with the third
    // burst, build the smeared attack.
    for (int k = 0; k < 3; ++k) env += percussive(t - 0.0105 * k, 0.0006, 0.0045, 0.03);
    env += 0.75 * percussive(t - 0.021, 0.001, 0.1, 0.479);
    body.setFrequency(190.0 + 40.0 * std::exp(-t / 0.01));
    const double tone = 0.35 * body.sine() * percussive(t, 0.001, 0.045, 0.25);
    body.advance();
    // Saturating the hand claps keeps their first spikes from towering over the rest.
    const double l = std::tanh(1.8 * bandL.process(noiseL.next()).band * env + tone);
    const double r = std::tanh(1.8 * bandR.process(noiseR.next()).band * env + tone);
    mixer.write(place, i, velocity * l, velocity * r);
  });
}

void renderSnare(Mixer& mixer, double start, double velocity, uint32_t seed, const Placement& place) {
  Noise noise(seed);
  SvfFilter high, band;
  high.setup(1400.0, 0.7);
  band.setup(3800.0, 0.9);
  Oscillator body;
  const PanGains pg = panGains(place.pan);
  forEachSample(mixer, start, 0.4, [&](int64_t i, double t) {
    body.setFrequency(180.0 + 70.0 * std::exp(-t / 0.012));
    const double tone = body.sine() * percussive(t, 0.001, 0.06, 0.3);
    body.advance();
    const double n = noise.next();
    const double rattle = (high.process(n).high * 0.7 + band.process(n).band * 0.8) *
                          percussive(t, 0.001, 0.11, 0.4);
    const double x = velocity * (0.55 * tone + rattle);
    mixer.write(place, i, x * pg.left, x * pg.right);
  });
}

void renderHat(Mixer& mixer, double start, double velocity, bool open, uint32_t seed,
               const Placement& place) {
  Noise noise(seed);
  MetalSource metal(2.0);
  SvfFilter high, band;
  high.setup(7200.0, 0.8);
  band.setup(10500.0, 0.8);
  // Open hats use a 0.16 s decay over 0.7 s; closed ones use 0.028 s over 0.16 s.
  const double decay = open ? 0.16 : 0.028;
  const double length = open ? 0.7 : 0.16;
  const PanGains pg = panGains(place.pan);
  forEachSample(mixer, start, length, [&](int64_t i, double t) {
    const double src = 0.6 * noise.next() + 0.8 * metal.next();
    const double hp = high.process(src).high;
    const double x = velocity * (hp + 0.5 * band.process(hp).band) * percussive(t, 0.0007, decay, length);
    mixer.write(place, i, x * pg.left, x * pg.right);
  });
}

// Each channel has its own noise seed and metal scale. Like the clap, the crash is written as a
// stereo pair without place.pan.
void renderCrash(Mixer& mixer, double start, double velocity, uint32_t seed, const Placement& place) {
  Noise noiseL(seed), noiseR(hashCombine(seed, 7));
  MetalSource metalL(3.1), metalR(3.3);
  SvfFilter highL, highR;
  highL.setup(4200.0, 0.7);
  highR.setup(4400.0, 0.7);
  forEachSample(mixer, start, 3.2, [&](int64_t i, double t) {
    const double env = velocity * percussive(t, 0.002, 0.85, 3.2);
    const double l = highL.process(0.7 * noiseL.next() + 0.5 * metalL.next()).high;
    const double r = highR.process(0.7 * noiseR.next() + 0.5 * metalR.next()).high;
    mixer.write(place, i, l * env, r * env);
  });
}

void renderRiser(Mixer& mixer, double start, double end, double velocity, uint32_t seed,
                 const Placement& place) {
  Noise noiseL(seed), noiseR(hashCombine(seed, 3));
  SvfFilter bandL, bandR;
  // start and end are sample positions, so start 0 and end 88200 give 2 s. If end is not after
  // start, no sample is rendered.
  const double seconds = (end - start) / kRate;
  const double fade = 0.015;
  int64_t count = 0;
  forEachSample(mixer, start, seconds, [&](int64_t i, double t) {
    const double u = t / seconds;
    if (count++ % 16 == 0) {
      // The centre moves exponentially from 300 Hz at u = 0 to 8500 Hz at u = 1, passing about
      // 1597 Hz at u = 0.5. The right channel sits 6% higher.
      const double fc = 300.0 * std::pow(8500.0 / 300.0, u);
      bandL.setup(fc, 2.2);
      bandR.setup(fc * 1.06, 2.2);
    }
    double env = velocity * u * u;
    // Level rises with u squared. In the last 15 ms it is also scaled by smoothStep of the
    // fraction of the fade that remains, so it closes at end.
    if (seconds - t < fade) env *= smoothStep((seconds - t) / fade);
    mixer.write(place, i, env * bandL.process(noiseL.next()).band,
                env * bandR.process(noiseR.next()).band);
  });
}

void renderBass(Mixer& mixer, const ToneNote& note, const Placement& place) {
  const Adsr env{0.003, 0.25, 0.8, 0.035};
  const double hz = midiToHz(note.midi);
  Oscillator saw, pulse, sub;
  saw.setFrequency(hz);
  pulse.setFrequency(hz * std::pow(2.0, 0.08 / 12.0));
  sub.setFrequency(hz);
  SvfFilter filter;
  const PanGains pg = panGains(place.pan);
  int64_t count = 0;
  forEachSample(mixer, note.start, env.length(note.gateSeconds), [&](int64_t i, double t) {
    // The cutoff is set on the first sample and then every 8th. At velocity 1 it starts at 1670 Hz
    // and is near 722 Hz after 85 ms.
    if (count++ % 8 == 0) filter.setup(170.0 + 1500.0 * note.velocity * std::exp(-t / 0.085), 1.5);
    const double raw = 0.6 * saw.saw() + 0.4 * pulse.pulse(0.5);
    const double x = note.velocity * env.level(t, note.gateSeconds) *
                     (0.5 * filter.process(raw).low + 0.65 * sub.sine());
    saw.advance();
    pulse.advance();
    sub.advance();
    mixer.write(place, i, x * pg.left, x * pg.right);
  });
}

void renderLead(Mixer& mixer, const ToneNote& note, double brightness, const Placement& place) {
  const Adsr env{0.006, 0.35, 0.72, 0.09};
  Oscillator saw, pulse;
  SvfFilter filter;
  const PanGains pg = panGains(place.pan);
  int64_t count = 0;
  forEachSample(mixer, note.start, env.length(note.gateSeconds), [&](int64_t i, double t) {
    double pitch = note.midi;
    // Glides from glideFrom with a 22 ms time constant. Going from 60 to 62, the pitch is about
    // 61.26 after 22 ms.
    if (note.glideFrom >= 0.0) pitch += (note.glideFrom - note.midi) * std::exp(-t / 0.022);
    // Vibrato is 0.17 semitone at 5.3 Hz, with its depth following smoothStep of (t - 0.14) / 0.3.
    pitch += 0.17 * smoothStep((t - 0.14) / 0.3) * std::sin(2.0 * kPi * 5.3 * t);
    const double hz = midiToHz(pitch);
    saw.setFrequency(hz * 1.0035);
    pulse.setFrequency(hz);
    if (count++ % 8 == 0)
      filter.setup(brightness * (1500.0 + 3200.0 * std::exp(-t / 0.2)), 1.2);
    const double raw = 0.55 * saw.saw() + 0.45 * pulse.pulse(0.5 + 0.14 * std::sin(2.0 * kPi * 0.8 * t));
    const double x = note.velocity * env.level(t, note.gateSeconds) * filter.process(raw).low;
    saw.advance();
    pulse.advance();
    mixer.write(place, i, x * pg.left, x * pg.right);
  });
}

void renderPluck(Mixer& mixer, const ToneNote& note, double cutoffHz, const Placement& place) {
  const Adsr env{0.002, 0.13, 0.0, 0.06};
  Oscillator saw, pulse;
  saw.setFrequency(midiToHz(note.midi) * 1.002);
  pulse.setFrequency(midiToHz(note.midi));
  SvfFilter filter;
  const PanGains pg = panGains(place.pan);
  int64_t count = 0;
  forEachSample(mixer, note.start, env.length(note.gateSeconds), [&](int64_t i, double t) {
    // The cutoff starts at cutoffHz and falls toward 30% of it, so a cutoffHz of 4000 settles
    // toward 1200 Hz.
    if (count++ % 8 == 0) filter.setup(cutoffHz * (0.3 + 0.7 * std::exp(-t / 0.06)), 1.4);
    const double raw = 0.45 * saw.saw() + 0.55 * pulse.pulse(0.35);
    const double x = note.velocity * env.level(t, note.gateSeconds) * filter.process(raw).low;
    saw.advance();
    pulse.advance();
    mixer.write(place, i, x * pg.left, x * pg.right);
  });
}

void renderBell(Mixer& mixer, const ToneNote& note, const Placement& place) {
  const double hz = midiToHz(note.midi);
  const double length = 2.8;
  Oscillator carrier, modulator, partial;
  carrier.setFrequency(hz);
  modulator.setFrequency(hz * 3.5);
  partial.setFrequency(hz * 2.0);
  const PanGains pg = panGains(place.pan);
  forEachSample(mixer, note.start, length, [&](int64_t i, double t) {
    // The modulation index starts at 2.35 and decays toward 0.35. The 3.5 frequency ratio places
    // the sidebands off the harmonic series.
    const double index = 2.0 * std::exp(-t / 0.3) + 0.35;
    // The carrier phase, in cycles, is turned into radians and then offset by the modulator's
    // sine.
    const double fm = std::sin(2.0 * kPi * carrier.phase() + index * modulator.sine());
    const double x = note.velocity * (percussive(t, 0.002, 0.8, length) * fm +
                                      0.25 * partial.sine() * percussive(t, 0.002, 0.25, 1.2));
    carrier.advance();
    modulator.advance();
    partial.advance();
    mixer.write(place, i, x * pg.left, x * pg.right);
  });
}

void renderPad(Mixer& mixer, double start, double gateSeconds, const std::vector<int>& chord,
               double velocity, const PadShape& shape, uint32_t seed, const Placement& place) {
  static constexpr std::array<double, 5> kDetuneCents = {-13.0, -6.0, 0.0, 6.5, 12.5};
  static constexpr std::array<double, 5> kPans = {-0.9, -0.45, 0.0, 0.45, 0.9};
  const Adsr env{shape.attack, 0.6, 0.85, shape.release};
  // Each chord note is rendered across its whole duration before the next one; the mixer adds, so
  // the notes sum.
  for (size_t n = 0; n < chord.size(); ++n) {
    Noise phases(hashCombine(seed, static_cast<uint32_t>(n)));
    std::array<Oscillator, 5> voices;
    std::array<PanGains, 5> gains;
    for (size_t v = 0; v < voices.size(); ++v) {
      voices[v] = Oscillator(phases.uniform());
      voices[v].setFrequency(midiToHz(chord[n] + kDetuneCents[v] / 100.0));
      // Alternate the spread per chord note so the chord is wide but balanced.
      gains[v] = panGains(n % 2 == 0 ? kPans[v] : -kPans[v]);
    }
    SvfFilter filterL, filterR;
    int64_t count = 0;
    // Dividing by sqrt(5), about 2.24, means velocity 1 gives each voice a level of 0.447.
    const double norm = velocity / std::sqrt(static_cast<double>(voices.size()));
    forEachSample(mixer, start, env.length(gateSeconds), [&](int64_t i, double t) {
      if (count++ % 16 == 0) {
        // u is clamped to 1, so the cutoff reaches cutoffEnd when the gate ends and holds there
        // through the release. For example, going from 400 to 1600 Hz passes 800 Hz halfway
        // through the gate.
        const double u = std::min(t / gateSeconds, 1.0);
        const double fc = shape.cutoffStart * std::pow(shape.cutoffEnd / shape.cutoffStart, u);
        filterL.setup(fc, 0.8);
        filterR.setup(fc, 0.8);
      }
      double l = 0.0, r = 0.0;
      for (size_t v = 0; v < voices.size(); ++v) {
        const double s = voices[v].saw();
        voices[v].advance();
        l += s * gains[v].left;
        r += s * gains[v].right;
      }
      const double a = norm * env.level(t, gateSeconds);
      mixer.write(place, i, a * filterL.process(l).low, a * filterR.process(r).low);
    });
  }
}

}  // namespace music
