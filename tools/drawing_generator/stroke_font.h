// A hand-lettered single-stroke font of our own: capitals, digits and a little
// punctuation, each glyph a few pen strokes on a grid ten units high. Every letter placed
// gets its own slight tilt, bounce and wobble, as if lettered by hand.
#pragma once

#include <string>
#include <vector>

#include "tools/drawing_generator/geometry.h"

struct LetteringStyle {
  double capHeight = 32;     // pixels
  double tracking = 1.9;     // space between letters, in grid units (cap height = 10)
  double wordSpace = 5.4;    // width of a space, in grid units
  double lineSpacing = 1.7;  // baseline to baseline, in cap heights
  double handJitter = 0.15;  // grid units of wobble per letter (0: machine-perfect)
};

// Width in pixels of one line of text.
double letteringWidth(const std::string& line, const LetteringStyle& style);

// One line with its baseline starting at (x, baseline).
Paths letterLine(const std::string& line, double x, double baseline, const LetteringStyle& style, Rng& rng);

// Lines centred in the box, shrunk as a whole when one would not fit its width.
Paths letterBlock(const std::vector<std::string>& lines, double x0, double y0, double x1, double y1,
                  LetteringStyle style, Rng& rng);

// True when every character of the text has a glyph.
bool canLetter(const std::string& text);
