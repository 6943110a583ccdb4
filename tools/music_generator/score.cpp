// The piece itself: A minor, 93 beats per minute, bars of 32 rows (16 sixteenth steps of two
// rows each). Bars 0-2 intro, bar 3 the drop, bars 4-57 the main part in two-bar phrases (one
// per speech text), bars 58-59 the breakdown and the build back into bar 3.
#include "score.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "dsp.h"
#include "instruments.h"
#include "timeline.h"

namespace music {
namespace {

// Sixteen steps of two rows each fill the 32 rows of kRowsPerBar, so step s of a bar sits at row
// startRow + 2s, and fractional steps such as 12.5 land between rows.
constexpr int kStepsPerBar = 16;
constexpr double kRowsPerStep = 2.0;
// Song bars run from 0 to 59, and renderScore maps every timeline bar into this range, so song bar
// 59 is always followed by song bar 3.
constexpr int kSongBars = 3 + kBarsPerLoop;  // intro plus one pass of the body
constexpr int kIntroBars = 3;

// ---------------------------------------------------------------------------------------------
// Harmony

struct Chord {
  const char* name;
  int bassRoot;              // MIDI note of the bass line's root
  std::vector<int> voicing;  // pad voicing, close to its neighbours for smooth voice leading
};

// All seven voicings hold four notes, so an arp() index of 4 or 5 wraps to the first or second
// note one octave higher.
const Chord kAm{"Am", 33, {57, 60, 64, 69}};
const Chord kF{"F", 29, {57, 60, 65, 69}};
const Chord kG{"G", 31, {55, 59, 62, 67}};
const Chord kEm{"Em", 28, {55, 59, 64, 67}};
const Chord kDm{"Dm", 38, {57, 62, 65, 69}};
const Chord kE{"E", 28, {56, 59, 64, 68}};
const Chord kC{"C", 36, {55, 60, 64, 67}};

enum class Part { IntroA, IntroB, Build, Drop, A1, A2, B1, B2, C1, C2, D, Break };

struct BarPlan {
  Part part;
  const Chord* chord;
};

// The bar number picks the part and chord. For example, bar 13 is in A2 and takes kProgA[(13 - 4)
// % 4] = G, and bar 57 takes kProgD[5] = E. Bar 59 repeats the Build of bar 2 because the loop
// runs it straight into the drop at bar 3. Any bar above 58 that is not 59 falls through to Break.
BarPlan planBar(int bar) {
  static const std::array<const Chord*, 4> kProgA = {&kF, &kG, &kEm, &kAm};
  static const std::array<const Chord*, 4> kProgB = {&kDm, &kAm, &kF, &kE};
  static const std::array<const Chord*, 4> kProgC = {&kAm, &kF, &kC, &kG};
  static const std::array<const Chord*, 6> kProgD = {&kF, &kG, &kEm, &kAm, &kF, &kE};
  if (bar == 0) return {Part::IntroA, &kAm};
  if (bar == 1) return {Part::IntroB, &kF};
  if (bar == 2 || bar == 59) return {Part::Build, &kE};  // the build into the drop, both times
  if (bar == 3) return {Part::Drop, &kAm};
  if (bar < 12) return {Part::A1, kProgA[(bar - 4) % 4]};
  if (bar < 20) return {Part::A2, kProgA[(bar - 4) % 4]};
  if (bar < 28) return {Part::B1, kProgB[(bar - 20) % 4]};
  if (bar < 36) return {Part::B2, kProgB[(bar - 20) % 4]};
  if (bar < 44) return {Part::C1, kProgC[(bar - 36) % 4]};
  if (bar < 52) return {Part::C2, kProgC[(bar - 36) % 4]};
  if (bar < 58) return {Part::D, kProgD[bar - 52]};
  return {Part::Break, &kAm};
}

// IntroA, IntroB, Build and Break are the parts outside the groove: drums() takes its own path for
// them and bass() plays nothing.
bool isMainGroove(Part p) {
  return p == Part::Drop || p == Part::A1 || p == Part::A2 || p == Part::B1 || p == Part::B2 ||
         p == Part::C1 || p == Part::C2 || p == Part::D;
}

// ---------------------------------------------------------------------------------------------
// Melodies, written as "NOTE/steps" tokens ("-" rests), in sixteenth steps.

struct MelodyNote {
  // Start and length are counted in sixteenth steps from the first step of the parsed text, so a
  // two-bar phrase reaches step 31.
  int step;
  int steps;
  int midi;  // -1 for a rest
};

// Takes the pitch class from the letter (C = 0, A = 9), adds one for a single '#' and then applies
// the octave number: A4 gives 12 * 5 + 9 = 69 and C5 gives 72. The first character must be an
// upper-case A to G; flats are not read.
int parsePitch(const std::string& name) {
  static const std::array<int, 7> kBase = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  size_t pos = 0;
  int pc = kBase[name[pos++] - 'A'];
  if (name[pos] == '#') {
    ++pc;
    ++pos;
  }
  const int octave = std::stoi(name.substr(pos));
  return 12 * (octave + 1) + pc;
}

// Tokens are read as pitch/steps separated by whitespace, and bar lines "|" are skipped. A rest
// only advances the step. "E5/4 A5/4 C6/4 B5/4" gives four notes at steps 0, 4, 8 and 12, which
// sum to 16. If the text does not add up to expectedSteps, the whole program stops with status 1.
std::vector<MelodyNote> parseMelody(const std::string& text, int expectedSteps) {
  std::vector<MelodyNote> notes;
  std::istringstream in(text);
  std::string token;
  int step = 0;
  while (in >> token) {
    if (token == "|") continue;
    const size_t slash = token.find('/');
    const std::string pitch = token.substr(0, slash);
    const int steps = std::stoi(token.substr(slash + 1));
    if (pitch != "-") notes.push_back({step, steps, parsePitch(pitch)});
    step += steps;
  }
  if (step != expectedSteps) {
    std::fprintf(stderr, "melody has %d steps instead of %d: %s\n", step, expectedSteps, text.c_str());
    std::exit(1);
  }
  return notes;
}

// Two-bar lead phrases, one per speech text. Each group of four follows its part's progression.
const std::array<const char*, 4> kLeadA = {
    "A4/2 C5/2 F5/3 E5/1 F5/2 A5/4 G5/2 | G5/2 D5/2 B4/2 D5/2 G5/4 A5/2 B5/2",
    "B5/4 G5/2 E5/2 G5/2 B5/2 A5/2 G5/2 | A5/6 E5/2 C5/4 -/4",
    "C6/3 A5/3 F5/2 -/2 A5/2 C6/2 A5/2 | B5/3 G5/3 D5/2 -/2 G5/2 B5/2 D6/2",
    "E6/4 D6/2 B5/2 G5/4 B5/2 D6/2 | C6/3 B5/3 A5/2 E5/4 A5/4",
};
// lead() picks these with (phrase - 8) % 4, so the four texts play alone over B1 (bars 20-27) and
// then again, harmonised, over B2 (bars 28-35).
const std::array<const char*, 4> kLeadB = {
    "D5/4 F5/2 A5/2 -/2 A5/2 G5/2 F5/2 | E5/4 C5/2 A4/2 -/2 C5/2 E5/4",
    "F5/3 A5/3 C6/4 A5/2 F5/2 A5/2 | G#5/4 B5/2 E5/2 -/2 G#5/2 B5/2 D6/2",
    "A5/2 F5/2 D5/2 F5/2 A5/4 D6/4 | C6/3 B5/1 A5/4 E5/4 C5/4",
    "C6/4 A5/4 F5/2 G5/2 A5/4 | B5/6 G#5/2 E5/4 -/4",
};
// Phrases 16-19 play these alone over C1 (bars 36-43), and phrases 20-23 repeat them with the
// second voice over C2.
const std::array<const char*, 4> kLeadC = {
    "E5/2 A5/2 C6/2 E6/4 D6/2 C6/2 B5/2 | C6/4 A5/2 F5/2 -/2 A5/2 C6/2 F6/2",
    "E6/6 D6/2 C6/4 G5/4 | D6/6 B5/2 G5/4 -/4",
    "A5/3 C6/3 E6/2 A6/4 G6/2 E6/2 | F6/3 E6/3 C6/2 A5/4 C6/4",
    "G5/2 C6/2 E6/2 G6/2 E6/2 C6/2 E6/4 | D6/3 C6/3 B5/2 G5/4 -/4",
};
// There are only three phrases, for bars 52-57, the six-bar D progression; lead() indexes them by
// phrase - 24 and always harmonises them.
const std::array<const char*, 3> kLeadD = {
    "A5/4 G5/2 F5/2 C5/4 F5/2 A5/2 | B5/4 A5/2 G5/2 D5/4 G5/2 B5/2",
    "E6/4 B5/4 G5/4 B5/4 | C6/2 B5/2 A5/2 E5/2 A5/8",
    "A5/2 C6/2 F6/4 E6/2 C6/2 A5/4 | G#5/8 B5/4 E6/4",
};

// One-bar bell motifs of the intro and the breakdown.
const char* bellMotif(int bar) {
  // Bars 2 and 59 share a motif because both are the build into bar 3; any bar without a case gets
  // nullptr, and bell() then plays nothing.
  switch (bar) {
    case 0: return "E5/4 A5/4 C6/4 B5/4";
    case 1: return "A5/4 C6/4 F6/4 E6/4";
    case 2:
    case 59: return "B5/4 G#5/4 E5/4 B5/4";
    case 58: return "C6/2 B5/2 A5/4 E5/4 A5/4";
    default: return nullptr;
  }
}

// The second voice of a harmonised lead: a chord tone below the melody (at least a minor third
// down) when the melody sits on the chord, else the diatonic third below, as in parallel thirds.
int harmonyBelow(int midi, const Chord& chord) {
  // A pitch counts as on the chord when its pitch class matches any voicing note.
  bool onChord = false;
  for (int v : chord.voicing) onChord = onChord || (v % 12 == midi % 12);
  if (onChord) {
    // The search runs from three to eleven semitones below. For example, A5 (81) over Am skips 78
    // and 77 and returns E5 (76). If no chord tone lies in that range, the code falls through to
    // the scale rule.
    for (int m = midi - 3; m > midi - 12; --m)
      for (int v : chord.voicing)
        if (v % 12 == m % 12) return m;
  }
  static const std::array<int, 7> kScale = {9, 11, 0, 2, 4, 5, 7};
  const int pc = midi % 12;
  if (pc == 8) return midi - 4;  // G# of the E chord takes E
  // The scale is A minor in letter order, and index (k + 5) % 7 is two degrees lower. For example,
  // D5 (74, k = 3) over Am finds B, (2 - 11 + 12) % 12 = 3, and returns B4 (71). Pitch classes
  // outside the scale, other than G#, drop a minor third.
  for (size_t k = 0; k < kScale.size(); ++k) {
    if (kScale[k] == pc) return midi - (pc - kScale[(k + 5) % 7] + 12) % 12;
  }
  return midi - 3;
}

// ---------------------------------------------------------------------------------------------
// Rendering of one bar

class BarRenderer {
 public:
  // Only references are stored, so the mixer, duck curve and filter must outlive the renderer.
  BarRenderer(Mixer& mixer, DuckCurve& duck, const InstrumentFilter& filter)
      : mixer_(mixer), duck_(duck), filter_(filter) {}

  // The bar state must be set before the part methods run, since all six read bar_, startRow_ and
  // plan_. Drums are always called because the filter is applied per drum inside them.
  void render(int songBar, double startRow) {
    bar_ = songBar;
    startRow_ = startRow;
    plan_ = planBar(songBar);
    drums();
    if (filter_.plays("bass")) bass();
    if (filter_.plays("pad")) pad();
    if (filter_.plays("arp")) arp();
    if (filter_.plays("bell")) bell();
    if (filter_.plays("lead")) lead();
  }

 private:
  // Steps may be fractional, as in the half-step snare hits, so rows and samples are fractional
  // too.
  double rowOf(double step) const { return startRow_ + step * kRowsPerStep; }
  double sampleOf(double step) const { return sampleAtRow(rowOf(step)); }
  double stepSeconds() const { return kRowsPerStep * secondsPerRow(); }
  // Seeds depend on the position within the song, not on the pass, so every pass of the body
  // (and the build, which sounds twice per pass) is the same sound down to the noise.
  uint32_t seed(uint32_t instrument, double step) const {
    // Taking the row modulo the 1824 loop rows gives the same seed in every pass. The build at
    // song bar 59 starts at timeline row 1888, and 1888 mod 1824 = 64, which is the row of bar 2,
    // so both builds get identical noise. Multiplying by 16 keeps half steps apart as whole keys.
    const double row = std::fmod(rowOf(step), static_cast<double>(kLoopRows));
    return hashCombine(instrument, static_cast<uint32_t>(std::llround(row * 16.0)));
  }

  void drums();
  void bass();
  void pad();
  void arp();
  void bell();
  void lead();

  // Level factor of a drum part: 1, or 0 when the filter leaves it out.
  double mute(const char* name) const {
    // An empty filter plays every name, so the factor is then always 1.
    return filter_.plays(name) || filter_.plays("drums") ? 1.0 : 0.0;
  }

  Mixer& mixer_;
  DuckCurve& duck_;
  const InstrumentFilter& filter_;
  // These three are overwritten by each render() call and stay valid only for that bar.
  int bar_ = 0;
  double startRow_ = 0.0;
  BarPlan plan_{};
};

void BarRenderer::drums() {
  const Part p = plan_.part;
  // Each level is multiplied by mute(), so a filtered-out drum is still rendered, only at zero
  // level. The duck entries are added either way, so bass and music keep pumping even when the
  // kick is muted.
  const Placement kick{BusId::Drums, 0.6 * mute("kick"), 0.0, 0.0, 0.0};
  const Placement clap{BusId::Drums, 0.9 * mute("clap"), 0.0, 0.2, 0.0};
  const Placement snare{BusId::Drums, 0.36 * mute("snare"), 0.0, 0.22, 0.0};
  const Placement hat{BusId::Drums, 0.48 * mute("hat"), 0.25, 0.03, 0.0};
  const Placement openHat{BusId::Drums, 0.3 * mute("openhat"), -0.2, 0.05, 0.0};
  const Placement crash{BusId::Drums, 0.16 * mute("crash"), 0.0, 0.15, 0.0};
  const Placement riser{BusId::Drums, 0.2 * mute("riser"), 0.0, 0.3, 0.0};

  // Four hats on the offbeat eighths (steps 2, 6, 10 and 14) rise from 0.41 to 0.77; IntroB has no
  // kick.
  if (p == Part::IntroB) {
    for (int s = 2; s < kStepsPerBar; s += 4)
      renderHat(mixer_, sampleOf(s), 0.35 + 0.03 * s, false, seed(3, s), hat);
    return;
  }
  // Hats play on every step, with offbeats softer, and all of them are scaled up from 0.6 to 1.0
  // across the bar, for example 0.33 at step 0 and about 0.54 at step 14.
  if (p == Part::Build) {
    for (int s = 0; s < kStepsPerBar; ++s)
      renderHat(mixer_, sampleOf(s), (s % 2 ? 0.3 : 0.55) * (0.6 + 0.4 * s / 15.0), false,
                seed(3, s), hat);
    // Snare roll: eighths, then sixteenths, then thirty-seconds, swelling into the drop.
    std::vector<double> hits;
    // Four eighths (steps 0-6), four sixteenths (steps 8-11) and eight thirty-seconds (steps
    // 12-15.5), sixteen hits in all.
    for (double s = 0; s < 8; s += 2) hits.push_back(s);
    for (double s = 8; s < 12; s += 1) hits.push_back(s);
    for (double s = 12; s < 16; s += 0.5) hits.push_back(s);
    for (double s : hits) {
      const double u = s / 16.0;
      // Velocity grows from 0.25 at step 0 to about 0.97 at step 15.5, where u = 0.969 and u^1.4
      // is about 0.957.
      renderSnare(mixer_, sampleOf(s), 0.25 + 0.75 * std::pow(u, 1.4), seed(4, s), snare);
    }
    // sampleOf(16) is the first sample of the next bar, so the riser ends exactly on the downbeat
    // of bar 3.
    renderRiser(mixer_, sampleOf(0), sampleOf(16), 1.0, seed(5, 0), riser);
    return;
  }
  if (p == Part::Break) {
    // The robot leaves: one deep hit, a cymbal, and the groove stops.
    renderKick(mixer_, sampleOf(0), 0.9, 0.5, kick);
    duck_.addKick(sampleOf(0));
    renderCrash(mixer_, sampleOf(0), 1.0, seed(6, 0), crash);
    return;
  }
  // IntroA leaves here with no drums at all.
  if (!isMainGroove(p)) return;

  const int inPart = bar_ - 4;
  // This marks the last bar of each eight-bar section from bar 4 to bar 51: bars 11, 19, 27, 35,
  // 43 and 51.
  const bool fillBar = (bar_ >= 4 && bar_ < 52 && inPart % 8 == 7);
  // Bar 57 is the last bar before the breakdown, and its fill spans the whole second half of the
  // bar.
  const bool longFill = bar_ == 57;
  const bool openHats = p != Part::A1 && p != Part::Drop;
  const bool ghosts = p == Part::B2 || p == Part::C1 || p == Part::C2;

  // A full crash marks the start of the drop and of the B, C and D parts, and a softer one marks
  // the second half of A, B and C.
  if (bar_ == 3 || bar_ == 20 || bar_ == 36 || bar_ == 52)
    renderCrash(mixer_, sampleOf(0), 1.0, seed(6, 0), crash);
  if (bar_ == 12 || bar_ == 28 || bar_ == 44)
    renderCrash(mixer_, sampleOf(0), 0.6, seed(6, 0), crash);

  for (int s = 0; s < kStepsPerBar; ++s) {
    // In a fill, the snare replaces the clap and ghost notes from the fill's first step on; the
    // kick and hats keep playing.
    const bool fillStep = (fillBar && s >= 12) || (longFill && s >= 8);
    if (s % 4 == 0) {
      // The kick falls on every beat (steps 0, 4, 8 and 12), and each kick is registered on the
      // duck curve.
      renderKick(mixer_, sampleOf(s), 1.0, 0.3, kick);
      duck_.addKick(sampleOf(s));
    }
    if (fillStep) {
      // u runs from 0 to 1 across the fill, so snare velocity climbs from 0.45 to 0.95.
      const double u = longFill ? (s - 8) / 7.0 : (s - 12) / 3.0;
      renderSnare(mixer_, sampleOf(s), 0.45 + 0.5 * u, seed(4, s), snare);
      // From step 12, the long fill doubles each hit half a step later, which turns the last beat
      // into thirty-seconds.
      if (longFill && s >= 12) renderSnare(mixer_, sampleOf(s + 0.5), 0.5 + 0.4 * u, seed(7, s), snare);
    } else if (s == 4 || s == 12) {
      // Claps fall on steps 4 and 12 unless a fill already took that step.
      renderClap(mixer_, sampleOf(s), 1.0, seed(8, s), clap);
    } else if (ghosts && (s == 7 || s == 15)) {
      // Ghost notes fall on steps 7 and 15, only in B2, C1 and C2.
      renderSnare(mixer_, sampleOf(s), 0.18, seed(4, s), snare);
    }
    // The offbeat eighths get an open hat once past A1 and the drop; before that they get an
    // accented closed hat. The other steps alternate 0.42 and 0.3.
    if (s % 4 == 2) {
      if (openHats)
        renderHat(mixer_, sampleOf(s), 0.9, true, seed(9, s), openHat);
      else
        renderHat(mixer_, sampleOf(s), 0.75, false, seed(3, s), hat);
    } else {
      renderHat(mixer_, sampleOf(s), s % 2 ? 0.3 : 0.42, false, seed(3, s), hat);
    }
  }
}

void BarRenderer::bass() {
  const Part p = plan_.part;
  if (!isMainGroove(p)) return;
  // 'x' is the root, 'o' the octave above and '5' the fifth; any other character is a rest. Most
  // patterns leave step 0 empty, where the kick sits.
  const char* pattern = ".xxo.xxo.xxo.xxo";
  switch (p) {
    case Part::Drop: pattern = "x..x..o.x..x..o."; break;
    case Part::A2:
    case Part::D: pattern = ".xxo.xxo.xxo.o5o"; break;
    case Part::B1:
    case Part::B2: pattern = ".xox.xox.xox.xo5"; break;
    // Only in the last bar of each four-chord cycle, bars 47 and 51 within C2, does the bass
    // switch to the fifth and octave run.
    case Part::C2: pattern = (bar_ - 36) % 4 == 3 ? ".xxo.xxo.o5o.ooo" : ".xxo.xxo.xxo.xxo"; break;
    default: break;
  }
  const Placement place{BusId::Bass, 0.62, 0.0, 0.0, 0.0};
  const int root = plan_.chord->bassRoot;
  for (int s = 0; s < kStepsPerBar; ++s) {
    int midi = 0;
    switch (pattern[s]) {
      case 'x': midi = root; break;
      case 'o': midi = root + 12; break;
      case '5': midi = root + 7; break;
      default: continue;
    }
    ToneNote note;
    note.start = sampleOf(s);
    // Notes sound for 70 % of a step, so even adjacent steps stay detached.
    note.gateSeconds = 0.7 * stepSeconds();
    note.midi = midi;
    // The offbeat eighths (steps 2, 6, 10 and 14) are accented.
    note.velocity = s % 4 == 2 ? 1.0 : 0.82;
    renderBass(mixer_, note, place);
  }
}

void BarRenderer::pad() {
  // Every part gets a pad. The level stays at 0.1 unless a case sets it, so only the intro, build
  // and breakdown pads are louder.
  PadShape shape;
  double level = 0.1;
  switch (plan_.part) {
    case Part::IntroA:
      shape = {1.6, 0.9, 450.0, 1300.0};
      level = 0.17;
      break;
    case Part::IntroB: shape = {0.4, 0.9, 1300.0, 2400.0}; level = 0.17; break;
    case Part::Build: shape = {0.3, 0.6, 2400.0, 5200.0}; level = 0.15; break;
    case Part::Break: shape = {0.15, 1.2, 4000.0, 900.0}; level = 0.14; break;
    case Part::C1:
    case Part::C2: shape = {0.3, 0.9, 2600.0, 2600.0}; break;
    default: shape = {0.3, 0.9, 2400.0, 2400.0}; break;
  }
  const Placement place{BusId::Music, level, 0.0, 0.35, 0.0};
  // The gate spans all 16 steps, one held chord per bar.
  const double gate = kStepsPerBar * stepSeconds();
  renderPad(mixer_, sampleOf(0), gate, plan_.chord->voicing, 1.0, shape, seed(10, 0), place);
}

void BarRenderer::arp() {
  const Part p = plan_.part;
  // Drop, A1 and C1 reach the default case and have no arp.
  double cutStart = 0.0, cutEnd = 0.0, level = 0.3;
  switch (p) {
    case Part::IntroA: cutStart = 350.0; cutEnd = 1000.0; break;
    case Part::IntroB: cutStart = 1000.0; cutEnd = 2200.0; break;
    case Part::Build: cutStart = 2200.0; cutEnd = 5500.0; break;
    case Part::Break: cutStart = 3500.0; cutEnd = 800.0; level = 0.22; break;
    case Part::A2: cutStart = cutEnd = 1700.0; level = 0.2; break;
    case Part::B1:
    case Part::B2:
    case Part::D: cutStart = cutEnd = 2600.0; level = 0.25; break;
    case Part::C2: cutStart = cutEnd = 3400.0; level = 0.25; break;
    default: return;
  }
  static constexpr std::array<int, 8> kUp = {0, 1, 2, 3, 4, 3, 2, 1};
  static constexpr std::array<int, 8> kRoll = {0, 2, 1, 3, 2, 4, 3, 5};
  // kUp climbs four notes and falls back over eight steps; kRoll steps up in overlapping pairs.
  const auto& order = (p == Part::B1 || p == Part::B2 || p == Part::C2) ? kRoll : kUp;
  const std::vector<int>& v = plan_.chord->voicing;
  for (int s = 0; s < kStepsPerBar; ++s) {
    const int idx = order[s % 8];
    // An index past the voicing wraps to its start one octave higher, on top of the base octave
    // shift. Over Am, index 0 gives 57 + 12 = 69, and index 4 gives 57 + 24 = 81.
    const int midi = v[idx % v.size()] + 12 * (1 + static_cast<int>(idx / v.size()));
    const double u = s / 16.0;
    ToneNote note;
    note.start = sampleOf(s);
    note.gateSeconds = 0.6 * stepSeconds();
    note.midi = midi;
    note.velocity = s % 4 == 0 ? 1.0 : 0.72;
    const Placement place{BusId::Music, level, s % 2 ? 0.35 : -0.35, 0.2, 0.3};
    // The value moves geometrically from cutStart to cutEnd over the bar; for IntroA at step 8 it
    // is sqrt(350 * 1000), about 592. Where both ends are equal it stays constant.
    renderPluck(mixer_, note, cutStart * std::pow(cutEnd / cutStart, u), place);
  }
}

void BarRenderer::bell() {
  const char* motif = bellMotif(bar_);
  if (!motif) return;
  const Placement place{BusId::Music, 0.13, -0.15, 0.35, 0.35};
  // The motif is parsed again on every render, and a motif that does not fill exactly 16 steps
  // ends the program.
  for (const MelodyNote& m : parseMelody(motif, kStepsPerBar)) {
    ToneNote note;
    note.start = sampleOf(m.step);
    note.midi = m.midi;
    note.velocity = m.step == 0 ? 1.0 : 0.8;
    renderBell(mixer_, note, place);
  }
}

void BarRenderer::lead() {
  // A phrase starts only on even bars from 4 to 56, so phrase = (bar_ - 4) / 2 runs from 0 to 26
  // and each phrase covers its bar and the next.
  if (bar_ < 4 || bar_ > 56 || (bar_ - 4) % 2 != 0) return;
  const int phrase = (bar_ - 4) / 2;
  const char* text = nullptr;
  bool harmony = false;
  double brightness = 1.0;
  // In each part, the first four phrases play the melody alone and the repeat adds the second
  // voice; D uses the default brightness of 1.0.
  if (phrase < 8) {
    text = kLeadA[phrase % 4];
    harmony = phrase >= 4;
    brightness = 0.8;
  } else if (phrase < 16) {
    text = kLeadB[(phrase - 8) % 4];
    harmony = phrase >= 12;
    brightness = 0.9;
  } else if (phrase < 24) {
    text = kLeadC[(phrase - 16) % 4];
    harmony = phrase >= 20;
    brightness = 1.1;
  } else {
    text = kLeadD[phrase - 24];
    harmony = true;
  }
  const std::vector<MelodyNote> notes = parseMelody(text, 2 * kStepsPerBar);
  const Placement main{BusId::Music, 0.27, 0.05, 0.22, 0.24};
  const Placement second{BusId::Music, 0.14, -0.35, 0.25, 0.2};
  for (size_t k = 0; k < notes.size(); ++k) {
    const MelodyNote& m = notes[k];
    // A note is legato when it starts exactly where the previous note ends, with no rest between
    // them.
    const bool legatoIn = k > 0 && notes[k - 1].step + notes[k - 1].steps == m.step;
    const bool legatoOut = k + 1 < notes.size() && m.step + m.steps == notes[k + 1].step;
    ToneNote note;
    note.start = sampleOf(m.step);
    // A legato note holds its full length into the next one; a detached note is cut 0.35 step
    // short.
    note.gateSeconds = (m.steps - (legatoOut ? 0.0 : 0.35)) * stepSeconds();
    note.midi = m.midi;
    note.velocity = m.step % 4 == 0 ? 1.0 : 0.85;
    // A legato note glides in from the previous pitch. In "A4/2 C5/2", C5 glides from 69.
    note.glideFrom = legatoIn ? notes[k - 1].midi : -1.0;
    renderLead(mixer_, note, brightness, main);
    if (harmony) {
      // Harmony follows the chord of the bar the note starts in. In the phrase that starts at bar
      // 12, a note at step 20 is harmonised against planBar(13), which is G.
      const Chord& chord = *planBar(bar_ + m.step / kStepsPerBar).chord;
      // The glide of the second voice starts from the previous note's harmony under that note's
      // own chord, so it leaves from the pitch the second voice actually held.
      const Chord& previousChord = *planBar(bar_ + (legatoIn ? notes[k - 1].step : 0) / kStepsPerBar).chord;
      note.midi = harmonyBelow(m.midi, chord);
      note.glideFrom = legatoIn ? harmonyBelow(notes[k - 1].midi, previousChord) : -1.0;
      renderLead(mixer_, note, brightness * 0.8, second);
    }
  }
}

}  // namespace

const std::vector<std::string>& instrumentNames() {
  // There are thirteen names: the seven drum parts, then the drums group, then the five tonal
  // parts.
  static const std::vector<std::string> names = {"kick", "clap", "snare", "hat",  "openhat", "crash", "riser",
                                                 "drums", "bass", "pad",   "arp", "bell",    "lead"};
  return names;
}

// Names must match exactly. "drums" matters only through BarRenderer::mute, which lets it stand
// for all seven drum parts.
bool InstrumentFilter::plays(const std::string& name) const {
  if (names.empty()) return true;
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

// Renders bar after bar until a bar would start at or past the mixer's length. The timeline bar
// sets the row, and so the sample position, while the song bar chooses what plays there.
void renderScore(Mixer& mixer, DuckCurve& duck, const InstrumentFilter& filter) {
  BarRenderer bars(mixer, duck, filter);
  for (int bar = 0;; ++bar) {
    const double startRow = bar * static_cast<double>(kRowsPerBar);
    if (sampleAtRow(startRow) >= static_cast<double>(mixer.length())) break;
    // After the three intro bars, the body's 57 bars repeat: timeline bar 60 maps to song bar 3
    // and bar 116 to song bar 59.
    const int songBar = bar < kIntroBars ? bar : kIntroBars + (bar - kIntroBars) % (kSongBars - kIntroBars);
    bars.render(songBar, startRow);
  }
}

}  // namespace music
