// Points of light: a sparse starfield and the particles that rise off the logo.
#pragma once

#include <cstdint>

#include "canvas.h"

// A small fixed-seed generator, so the picture comes out the same on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  float next();  // in [0, 1)
  float between(float low, float high) { return low + (high - low) * next(); }

 private:
  std::uint64_t state_;
};

// A soft round dot with its centre at a sub-pixel position.
void drawDot(Canvas& canvas, Point centre, float radius, Rgb light);

// Stars over the area x < fadeEnd, thinning out from fadeStart on, so the controls'
// column stays quiet.
void drawStarfield(Canvas& canvas, Random& random, int count, float fadeStart, float fadeEnd);
