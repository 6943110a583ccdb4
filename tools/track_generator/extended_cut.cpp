// The extended cut, laid out on the music's sections.
//
// How the sections were found: data/Musik.ogg decoded to mono at 44.1 kHz
// (`ffmpeg -i data/Musik.ogg -ac 1 -f f32le -`) and measured per bar of 32 rows
// (2.58 s): the level in three bands (below 150 Hz, 150 Hz-4 kHz, above 4 kHz), an onset
// strength (the rises of each band's energy over frames of 512 samples), and, from
// spectra of 8192 samples, the strongest pitch classes (the chords) and the level in
// octave bands. The figures are written down here so that the generator needs no analysis:
//   - bars 0-1 (rows 0-64) are quiet (-17 dB, bass -26 dB): the intro;
//   - bar 2 (64-96) brings the highs up 6 dB and twice the onsets: the build;
//   - bar 3 (96) lifts the bass 13 dB (to -13 dB) and holds it to row 1856: the drop
//     and the main part, whose level then stays within 1.5 dB, so its sections show in
//     its chords and colour, not in its loudness;
//   - rows 128-640 cycle F G Em Am every four bars; from row 384 the octaves above
//     2.5 kHz are 0.4 dB brighter (the harmony voice, open hats and arpeggio);
//   - rows 640-1152 cycle Dm Am F E (a darker colour);
//   - rows 1152-1664 cycle Am F C G; from row 1408 the 1.3-2.5 kHz octave is 0.3-0.5 dB
//     up (the arpeggio);
//   - rows 1664-1856 play F G Em Am F E, six bars;
//   - bar 58 (1856) drops to -15 dB and the bass to -18 dB: the break; bar 59 is the
//     intro's build again and bar 60 (1920) the drop, to the file's end at row 1944;
//   - every eighth bar of the main part ends with a snare fill (the highs of bars 11, 19,
//     27, 35, 43 and 51 are up), so rows 384, 640, 896, 1152, 1408 and 1664 are where
//     phrases land; a new lead phrase starts every 64 rows from row 128.
// The cut: each section gets a scene that suits it; the changes land on those phrase
// starts, cut on the crashes, slide over the fills and fade over whole lead phrases.
#include "extended_cut.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "jaw_track.h"
#include "script_tracks.h"

namespace {

constexpr auto H = Interpolation::Hold;
constexpr auto L = Interpolation::Linear;
constexpr auto S = Interpolation::Smoothstep;
constexpr auto Q = Interpolation::Quadratic;

struct Section {
  int row;  // where it starts
  std::string_view name;
};

// The sections as measured above, in rows (8 a beat, 32 a bar).
constexpr Section sections[] = {
    {0, "intro"},  {64, "build"},  {96, "drop"},   {128, "A1"},           {384, "A2"},
    {640, "B1"},   {896, "B2"},    {1152, "C1"},   {1408, "C2"},          {1664, "D"},
    {1856, "break"}, {1888, "return build"}, {1920, "return drop"}, {1944, "end"},
};

constexpr int startOf(std::string_view name) {
  for (const Section& section : sections) {
    if (section.name == name) return section.row;
  }
  throw "no such section";  // a compile-time error where it is used
}

constexpr int drop = startOf("drop");
constexpr int A1 = startOf("A1");
constexpr int A2 = startOf("A2");
constexpr int B1 = startOf("B1");
constexpr int B2 = startOf("B2");
constexpr int C1 = startOf("C1");
constexpr int C2 = startOf("C2");
constexpr int D = startOf("D");
constexpr int breakRow = startOf("break");
constexpr int bar = 32;
constexpr int beat = 8;

// Scene and transition numbers as the main tracks hold them.
enum Scene { Scene1, Scene2, Scene3, Scene4, Scene5, Scene6, Scene7, Scene8 };
enum Transition { Plain = 0, Slide = 1, Fade = 2 };
constexpr int noScene = -1;

struct Change {
  int row;   // where the transition starts (a plain change cuts here)
  int from;  // the scene shown before
  int to;    // the scene shown after
  Transition transition;
  int rows = 0;  // how long the transition takes; it ends where the phrase lands
};

// Where the picture changes. A fade mixes from the old scene (primary) to the new one
// (secondary); a slide shows the new scene (primary) and slides the old one (secondary),
// turned over, off to the right.
const Change changes[] = {
    {drop, Scene6, Scene1, Plain},                // the drop: the ring flips from its first bar
    {A2 - 2 * beat, Scene1, Scene2, Slide, 16},   // over the fill, into the brighter half of A
    {B1 - 2 * bar, Scene2, Scene4, Fade, 64},     // A's last lead phrase fades into the pendulums
    {B2 - bar, Scene4, Scene5, Fade, 32},         // the logo re-forms and turns into the wobbling one
    {C1, Scene5, Scene3, Plain},                  // the crash of the brightest section
    {C2 - beat, Scene3, Scene7, Slide, 8},        // a beat's slide into the arpeggio
    {D - bar, Scene7, Scene8, Slide, 32},         // the triangle complete, the squares take over
    {breakRow, Scene8, Scene6, Plain},            // the break, as the script has it
    {1896, Scene6, Scene1, Fade, 20},             // the return, as the robot comes back
};

struct MainTracks {
  Track primary{"primaryScene", {}};
  Track secondary{"secondaryScene", {}};
  Track transition{"currentTransition", {}};
  Track mix{"transtionMix", {}};

  void set(int row, int primaryScene, int secondaryScene, Transition kind, float mixValue, Interpolation mixType) {
    primary.keys.push_back({row, static_cast<float>(primaryScene), H});
    secondary.keys.push_back({row, static_cast<float>(secondaryScene), H});
    transition.keys.push_back({row, static_cast<float>(kind), H});
    mix.keys.push_back({row, mixValue, mixType});
  }
};

MainTracks mainTracks() {
  MainTracks tracks;
  tracks.set(0, Scene6, noScene, Plain, 0, H);
  for (const Change& change : changes) {
    switch (change.transition) {
      case Plain:
        tracks.set(change.row, change.to, noScene, Plain, 0, H);
        continue;
      case Fade:
        tracks.set(change.row, change.from, change.to, Fade, 0, L);
        break;
      case Slide:
        tracks.set(change.row, change.to, change.from, Slide, 0, L);
        break;
    }
    tracks.set(change.row + change.rows, change.to, noScene, Plain, 1, H);
  }
  return tracks;
}

// Scene2 in the bright half of A (F G Em Am a bar each): the scanline's hue turns a step
// on each chord (the scene adds the bass to it, so it drifts in between), and its glow
// flashes on every beat, hardest on the bar's first, lighting the whole logo for a moment
// before only the scanline and the drops reveal it again.
Track scanlineHue() {
  Track track{"s2_scanlineHue", {{0, 0, H}}};
  const float chordHues[] = {300, 40, 200, 0};  // F, G, Em, Am
  for (int row = A2, chord = 0; row < B1; row += bar, ++chord) track.keys.push_back({row, chordHues[chord % 4], H});
  return track;
}

Track scanlineWidth() {
  Track track{"s2_scanlineWidth", {{0, 0.6f, H}}};
  for (int row = A2; row < B1; row += beat) {
    const bool downbeat = (row - A2) % bar == 0;
    track.keys.push_back({row, downbeat ? 40.0f : 8.0f, L});
    track.keys.push_back({row + 6, 0.6f, H});
  }
  return track;
}

// Scene3 over C1: the plain wobbling rings for the crash's bar, then the bending, whose
// eight-beat cycle starts with the scene at C1, so the rings break apart on every bar
// line; the fourth chord of each cycle (G) rests on plain rings.
Track bend() {
  Track track{"s3_bend", {{0, 0, H}}};
  for (int cycle = C1; cycle < C2; cycle += 4 * bar) {
    track.keys.push_back({cycle + (cycle == C1 ? bar : 0), 1, H});
    track.keys.push_back({cycle + 3 * bar, 0, H});
  }
  return track;
}

// Scene4 from the fade that brings it in (its clock starts there, at scene4Start): the
// pendulums hang in the logo while it fades in, swing out into their wave on B's first
// beat, wind back into the logo for the second chord cycle (Dm again), swing out again,
// break loose for two beats, and wind back into the logo for the fade into Scene5's. The
// logo is whole wherever the offset equals the scene's clock in beats.
constexpr int scene4Start = B1 - 2 * bar;
constexpr float wholeLogoAt(int row) { return static_cast<float>(row - scene4Start) / beat; }
constexpr int secondCycle = B1 + 4 * bar;
constexpr int looseFrom = B2 - 2 * bar - 2 * beat;

Track pendulumOffset() {
  return Track{"s4_offset",
               {{0, 0, H},
                {scene4Start, 0, L},
                {B1, wholeLogoAt(B1), H},  // swings out on the downbeat
                {secondCycle - bar, wholeLogoAt(B1), S},
                {secondCycle, wholeLogoAt(secondCycle), H},
                {B2 - 2 * bar, wholeLogoAt(secondCycle), S},
                {B2 - bar, wholeLogoAt(B2 - bar), L},
                {B2, wholeLogoAt(B2), H}}};
}

// The rods show while the wave swings and are gone while the logo is whole.
Track pendulumRods() {
  return Track{"s4_constraint",
               {{0, 0, H}, {B1, 1, H}, {secondCycle, 0, H}, {secondCycle + bar, 1, H}, {B2 - bar, 0, H}}};
}

// The free swing, for two beats before the last wind back: the bobs whip round their
// rods until the closed form takes them back.
Track pendulumVariant() { return Track{"s4_variant", {{0, 0, H}, {looseFrom, 1, H}, {looseFrom + 2 * beat, 0, H}}}; }

// Scene7 over C2: the points come in bursts on the beats (two rows of reveal, six of
// rest), more with every beat, until the triangle is whole a bar before D.
constexpr float scene7Points = 65536;

Track reveal() {
  Track track{"s7_currentPoint", {{0, 0, H}}};
  const int first = C2 - beat;
  const int beats = (D - bar - first) / beat;
  for (int b = 0; b < beats; ++b) {
    const float share = static_cast<float>(b + 1) / beats;
    const float before = b == 0 ? 0.0f : std::round(scene7Points * std::pow(static_cast<float>(b) / beats, 2.0f));
    track.keys.push_back({first + b * beat, before, L});
    track.keys.push_back({first + b * beat + 2, std::round(scene7Points * share * share), H});
  }
  return track;
}

// The robot's lines where they fit: the greeting and the introductions over Scene1's
// first phrases, the joke about squares while the square ring flips, the shaky pen
// over Scene2's drawn logo, the greetings while the pendulums swing (and their logo
// leaves the bubble free), the bass over the squares that the bass pushes round, and
// goodbye before the break. Each text stays up for a lead phrase (64 rows).
Track extendedText() {
  Track text{"overlay_Text", {{0, 0, H}}};
  const std::pair<int, float> lines[] = {
      {A1, 1},      {A1 + 64, 2}, {A1 + 128, 3}, {A1 + 192, 5}, {A1 + 256, 0}, {A2 + 64, 4},  {A2 + 128, 0},
      {B1 + 64, 7}, {B1 + 128, 8}, {B1 + 192, 0}, {D, 6},        {D + 64, 9},   {D + 128, 10}, {breakRow, 0}};
  for (const auto& [row, number] : lines) text.keys.push_back({row, number, H});
  return text;
}

// The robot steps aside while Scene5's logo and Scene3's rings fill the screen (it fades
// with the fade into Scene5) and comes back with the triangle; away at the break as in
// the script.
Track robotAlpha() {
  return Track{"overlay_RobotAlpha",
               {{0, 0, H},
                {112, 0, S},
                {A1, 1, H},
                {B2 - bar, 1, L},
                {B2, 0, H},
                {C2, 0, S},
                {C2 + bar, 1, H},
                {breakRow, 1, L},
                {breakRow + 8, 0, H},
                {1896, 0, Q},
                {1916, 1, H}}};
}

// The bubble is up while the robot speaks, fading in the half beat before a text block
// and out the half beat after it.
Track bubbleAlpha(const Track& text) {
  Track track{"overlay_BubbleAlpha", {{0, 0, H}}};
  bool shown = false;
  for (const TrackKey& key : text.keys) {
    const bool speaks = key.value >= 1;
    if (speaks == shown) continue;
    const int from = speaks ? key.row - 4 : key.row;
    track.keys.push_back({from, speaks ? 0.0f : 1.0f, S});
    track.keys.push_back({from + 4, speaks ? 1.0f : 0.0f, H});
    shown = speaks;
  }
  // Back for the return, with the robot.
  track.keys.push_back({1896, 0, Q});
  track.keys.push_back({1916, 1, H});
  return track;
}

}  // namespace

std::vector<Track> extendedCutTracks() {
  std::vector<Track> tracks = scriptTracks();
  MainTracks main = mainTracks();
  Track text = extendedText();
  Track jaw = jawTrack(text);
  Track bubble = bubbleAlpha(text);
  Track robot = robotAlpha();
  Track hue = scanlineHue();
  Track width = scanlineWidth();
  Track bending = bend();
  Track offset = pendulumOffset();
  Track rods = pendulumRods();
  Track variant = pendulumVariant();
  Track points = reveal();
  for (Track* replacement : {&main.primary, &main.secondary, &main.transition, &main.mix, &text, &jaw, &bubble,
                             &robot, &hue, &width, &bending, &offset, &rods, &variant, &points}) {
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.name == replacement->name; });
    *it = std::move(*replacement);
  }
  return tracks;
}
