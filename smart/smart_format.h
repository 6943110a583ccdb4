// The .smart line-drawing format, read on the CPU: canvas size, then parts made of
// strokes made of integer pixel points. The parser turns the bytes into normalised
// points (longer canvas side spanning -0.5..0.5, y up) and absolute part and stroke
// ranges; uploading them to the GPU is the drawing object's business.
//
// Layout, little-endian: a 26-byte header (int32 dataOffset, int32 width, int32 height,
// int32 0, uint8 0, uint8 0, float64 1.0), then from dataOffset a stream of int32:
// x y pairs, -2 ending a stroke, -1 ending a stroke and its part, and -1 -1 ending it all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/vector_types.h"

// One stroke: `count` points from absolute index `first` of the drawing's point array.
struct StrokeRange {
  std::int32_t first = 0;
  std::int32_t count = 0;
};

// One whole picture: its points start at absolute index `first`; `count` is the sum of
// its strokes' counts (0 for a part without strokes).
struct SmartPart {
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::vector<StrokeRange> strokes;
};

namespace smart_format {
constexpr std::int32_t headerSize = 26;
constexpr std::int32_t endOfStroke = -2;
constexpr std::int32_t endOfPart = -1;

// What a drawing may ask of the program. Its points fill GPU buffers and the scenes' own
// data, and a frame's work grows with the points of the part shown (Scene2's star grid
// spans the logo's points; Scene4's bobs grow with their number), so a drawing beyond
// these is refused whole. Every shipped drawing stays far inside: canvases of at most 846
// pixels, points on the canvas, at most 7083 points in a part, 59036 in all and 27 parts.
constexpr std::int32_t maxCanvasSide = 16384;
// A point lies at most 1.5 canvas lengths (of the longer side) from the canvas's middle,
// in x and in y, so normalised it lies within -1.5..1.5: in half lengths, 3.
constexpr std::int32_t pointReachInHalfLengths = 3;
constexpr std::int32_t maxPointsInPart = 1 << 16;
constexpr std::int32_t maxPoints = 1 << 18;
constexpr std::int32_t maxParts = 4096;
}  // namespace smart_format

// What the parser makes of a file's bytes.
struct SmartGeometry {
  float width = 0;
  float height = 0;
  Vec2 ratio{1.0f, 1.0f};  // (width / height, 1) for a valid canvas
  std::vector<Vec2> points;
  std::vector<SmartPart> parts;
  // Bytes of the file taken up once the terminator has been read (0 if it never was):
  // equals the file size for a well-formed file.
  std::size_t bytesConsumed = 0;
  // Empty for a well-formed file; otherwise one line naming the drawing and the fault.
  // The geometry then holds what was read before the fault, which may be nothing.
  std::string warning;
  // The drawing breaks one of the limits above: it holds no parts and no points at all,
  // and the warning says which limit.
  bool refused = false;
};

// Parses a whole file. `name` only labels the warning. Never reads past `bytes`, and stops
// at the first point or part beyond the limits.
SmartGeometry parseSmartDrawing(std::span<const std::uint8_t> bytes, const std::string& name);

// Pixel position (x, y) on a width x height canvas as the parser normalises it,
// in single precision.
Vec2 normaliseSmartPoint(std::int32_t x, std::int32_t y, float width, float height);
