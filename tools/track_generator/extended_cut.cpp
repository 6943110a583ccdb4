// Rows: the intro plays to row 96 and the main part runs in eight-bar phrases (256 rows) from
// row 128; its last phrase, from 1664, is six bars long, and 1856 is the break. Each phrase
// from 384 on opens with a one-bar transition from the scene before to its own scene.
#include "extended_cut.h"

#include <algorithm>
#include <string>

#include "script_tracks.h"

namespace {

constexpr auto H = Interpolation::Hold;
constexpr auto L = Interpolation::Linear;
constexpr auto Q = Interpolation::Quadratic;

// Scene and transition numbers as the main tracks hold them.
enum Scene { Scene1, Scene2, Scene3, Scene4, Scene5, Scene6, Scene7, Scene8 };
enum Transition { Plain = 0, Slide = 1, Fade = 2 };
constexpr int noScene = -1;

struct Change {
  int row;
  int from;  // the scene shown before
  int to;    // the scene shown after
  Transition transition;
  int rows = 32;  // how long the transition takes: a bar
};

// Where the picture changes. A plain change cuts; a fade mixes from the old scene (primary)
// to the new one (secondary); a slide shows the new scene (primary) and slides the old one
// (secondary), turned over, off to the right.
const Change changes[] = {
    {96, Scene6, Scene1, Plain},   {384, Scene1, Scene2, Fade},   {640, Scene2, Scene3, Slide},
    {896, Scene3, Scene4, Fade},   {1152, Scene4, Scene5, Slide}, {1408, Scene5, Scene7, Fade},
    {1664, Scene7, Scene8, Slide}, {1856, Scene8, Scene6, Plain},
    {1896, Scene6, Scene1, Fade, 20},  // the return, as the robot comes back
};

// Scene7's points are all revealed within this span, slowly at first.
constexpr int revealStart = 1408;
constexpr int revealEnd = 1632;
constexpr float scene7Points = 65536;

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

}  // namespace

std::vector<Track> extendedCutTracks() {
  std::vector<Track> tracks = scriptTracks();
  MainTracks main = mainTracks();
  Track reveal{"s7_currentPoint", {{0, 0, H}, {revealStart, 0, Q}, {revealEnd, scene7Points, H}}};
  for (Track* replacement : {&main.primary, &main.secondary, &main.transition, &main.mix, &reveal}) {
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.name == replacement->name; });
    *it = std::move(*replacement);
  }
  return tracks;
}
