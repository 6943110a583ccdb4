// The keys of the script. Rows are 1/8 beat at 93 bpm: the intro plays up to row 96, the
// main part runs to 1856 with a new text every 64 rows, 1856 is the break and 1896-1916
// the return. The runs of equal keys one row apart (120-132 and the like) keep the values
// pinned where the music jumps back to row 120 at its end.
#include "script_tracks.h"

#include <initializer_list>

#include "jaw_track.h"

namespace {

constexpr auto H = Interpolation::Hold;
constexpr auto L = Interpolation::Linear;
constexpr auto S = Interpolation::Smoothstep;
constexpr auto Q = Interpolation::Quadratic;

class TrackBuilder {
 public:
  explicit TrackBuilder(const char* name) { track_.name = name; }

  TrackBuilder& key(int row, float value, Interpolation type) {
    track_.keys.push_back({row, value, type});
    return *this;
  }

  // A key at every row from first to last, all alike.
  TrackBuilder& everyRow(int first, int last, float value, Interpolation type) {
    for (int row = first; row <= last; ++row) key(row, value, type);
    return *this;
  }

  Track done() { return std::move(track_); }

 private:
  Track track_;
};

// The robot and the bubble share their fades: in before the first text, out at the break,
// back for the return.
Track figureAlpha(const char* name) {
  return TrackBuilder(name)
      .key(0, 0, H)
      .key(112, 0, S)
      .key(128, 1, H)
      .key(1856, 1, L)
      .key(1864, 0, H)
      .key(1896, 0, Q)
      .key(1916, 1, H)
      .done();
}

}  // namespace

Track overlayText() {
  TrackBuilder text("overlay_Text");
  const std::initializer_list<std::pair<int, float>> keys = {
      {96, 0},   {128, 1},  {192, 2},  {256, 3},  {320, 4},  {384, 5},  {448, 6},  {480, 0},
      {512, 7},  {576, 8},  {640, 9},  {672, 10}, {736, 0},  {768, 1},  {832, 2},  {896, 3},
      {960, 4},  {1024, 5}, {1088, 6}, {1152, 7}, {1216, 8}, {1280, 9}, {1344, 10}, {1408, 1},
      {1472, 2}, {1536, 3}, {1600, 4}, {1664, 5}, {1728, 6}, {1792, 7}, {1856, 0}};
  for (const auto& [row, number] : keys) text.key(row, number, H);
  return text.done();
}

std::vector<Track> scriptTracks() {
  std::vector<Track> tracks;
  tracks.push_back(TrackBuilder("TimeSpeed").key(0, 1, H).everyRow(120, 132, 1, H).done());
  tracks.push_back(
      TrackBuilder("primaryScene").key(0, 5, H).key(96, 0, H).everyRow(120, 129, 0, H).key(1856, 5, H).done());
  tracks.push_back(TrackBuilder("secondaryScene").key(0, 0, H).done());
  tracks.push_back(
      TrackBuilder("currentTransition").key(0, 0, H).everyRow(118, 130, 0, H).key(1896, 2, H).done());
  // The name keeps the spelling the program has always used.
  tracks.push_back(TrackBuilder("transtionMix")
                       .key(0, 0, H)
                       .everyRow(117, 129, 0, H)
                       .key(1896, 0, L)
                       .key(1916, 1, H)
                       .done());
  tracks.push_back(figureAlpha("overlay_RobotAlpha"));
  tracks.push_back(figureAlpha("overlay_BubbleAlpha"));
  tracks.push_back(TrackBuilder("overlay_TVAlpha")
                       .key(0, 0, Q)
                       .key(4, 1, H)
                       .key(1856, 1, L)
                       .key(1864, 0, H)
                       .key(1896, 0, Q)
                       .key(1916, 1, H)
                       .done());
  const Track text = overlayText();
  tracks.push_back(jawTrack(text));
  tracks.push_back(text);
  tracks.push_back(TrackBuilder("s2_scanlineWidth").key(0, 10, H).done());
  tracks.push_back(TrackBuilder("s2_scanlineHue").key(0, 0, H).done());
  tracks.push_back(TrackBuilder("s3_bend").key(0, 1, H).done());
  tracks.push_back(TrackBuilder("s4_variant").key(0, 0, H).done());
  tracks.push_back(TrackBuilder("s4_constraint").key(0, 1, H).done());
  tracks.push_back(TrackBuilder("s4_offset").key(0, 0, H).done());
  tracks.push_back(TrackBuilder("s6_animPart")
                       .key(0, 0, L)
                       .key(32, 1, L)
                       .key(44, 0.33f, H)
                       .key(80, 0.33f, L)
                       .key(96, 1, H)
                       .key(1856, 0, S)
                       .key(1896, 1, H)
                       .done());
  // Scene7 is never selected by the script; its point counter stays at 0.
  tracks.push_back(TrackBuilder("s7_currentPoint").done());
  return tracks;
}
