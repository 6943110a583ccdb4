// The robot's jaw, "overlay_JawHeight": 0 closed, 1 open. The robot talks while a text
// is shown, one key per row flapping between closed and open, in phrases with short
// breaths between them and a longer pause before the next text.
#pragma once

#include <string>
#include <vector>

#include "track.h"

// How the jaw ends a sentence.
enum class Closing {
  Hold,      // closed at the last word and held shut through the pause
  Smooth,    // left open, easing shut over the pause (smoothstep)
  Quadratic  // left open, lingering and then snapping shut (quadratic)
};

struct Sentence {
  std::vector<int> phrases;  // rows talking, rows of breath, rows talking, ...
  Closing closing = Closing::Hold;
  bool exclaims = false;     // opens with the jaw already open
};

// The sentences of the main part, in order: sentence k is spoken from the row where the
// k-th text appears on "overlay_Text", so moving a text moves its sentence along.
const std::vector<Sentence>& jawSentences();

// The keys, each sentence from its text's row. Throws when a sentence would talk on into
// the next one, or a phrase ends with the jaw the wrong way.
Track jawTrack(const Track& text);

// Where the jaw departs from the shape the overlay is tuned to (the shipped script's 915
// keys, their rows, types and pauses), and sentences and texts that do not pair up: one
// line each, none for the shipped script. An edited script may well differ; these are
// warnings.
std::vector<std::string> jawShapeDrift(const Track& jaw, const Track& text);

// A readable account of the layout: sentences, phrases, pauses and the counts.
std::string describeJawLayout(const Track& text);
