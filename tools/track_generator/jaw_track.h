// The robot's jaw, "overlay_JawHeight": 0 closed, 1 open. The robot talks while a text
// is shown, one key per row flapping between closed and open, in phrases with short
// breaths between them and a longer pause before the next text.
#pragma once

#include <string>
#include <vector>

#include "track_file.h"

// How the jaw ends a sentence.
enum class Closing {
  Hold,      // closed at the last word and held shut through the pause
  Smooth,    // left open, easing shut over the pause (smoothstep)
  Quadratic  // left open, lingering and then snapping shut (quadratic)
};

struct Sentence {
  int start;                 // row of the first key: the row its text appears
  int text;                  // the text on screen, for the summary
  std::vector<int> phrases;  // rows talking, rows of breath, rows talking, ...
  Closing closing = Closing::Hold;
  bool exclaims = false;     // opens with the jaw already open
};

// The sentences of the main part, in order.
const std::vector<Sentence>& jawSentences();

// The keys, checked against the counts the overlay is tuned to (throws when they drift).
Track jawTrack();

// A readable account of the layout: sentences, phrases, pauses and the counts.
std::string describeJawLayout();
