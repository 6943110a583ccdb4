// Drawings that ask the program for more than it gives, for the tests of the drawing
// limits, and one that asks for as much as it gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A .smart file written value by value: the 26-byte header, then the stream as it is (the
// writer of smart/ refuses points off the canvas, which these tests need).
std::vector<std::uint8_t> rawSmartFile(std::int32_t width, std::int32_t height, const std::vector<std::int32_t>& stream);

struct HostileDrawing {
  std::string what;
  std::vector<std::uint8_t> bytes;
  std::string reason;  // words of the line that refuses it
};

// The shipped logo's points on an 8 x 8 and on a 1 x 1 canvas, three points at +-2^31,
// 200000 one-point parts, a canvas larger than allowed, a part and a drawing of too many
// points.
std::vector<HostileDrawing> hostileDrawings();

// The most points a part may have, in strokes of 64, at random over the whole reach of a
// 846 x 824 canvas (the logo's); `seed` picks the points.
std::vector<std::uint8_t> largestAllowedDrawing(unsigned seed);
