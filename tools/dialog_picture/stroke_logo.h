// The group name VORLUND as a bold logo drawn in outline: each letter is a skeleton of
// strokes, and the line follows the edge of the skeleton thickened to a bold weight.
#pragma once

#include <vector>

#include "canvas.h"

struct LogoPlacement {
  Point origin;       // lower left of the first letter's skeleton, in pixels
  float letterHeight; // skeleton height in pixels
  float weight;       // half the thickness of the bold letters, in pixels
  float slant;        // x shift per pixel of height, for a forward lean
  float spacing;      // free pixels between two letters' outlines
};

// The skeletons of the seven letters in pixels.
std::vector<Polyline> logoSkeleton(const LogoPlacement& placement);
