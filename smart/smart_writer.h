// Writes .smart files from integer pixel strokes: the inverse of the parser, used by the
// drawing generator and by tests that build their own files.
#pragma once

#include <cstdint>
#include <vector>

struct PixelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};
using PixelStroke = std::vector<PixelPoint>;
using PixelPart = std::vector<PixelStroke>;

// The bytes of a drawing of the given canvas and parts. Empty strokes are left out; a part
// without points is kept (written as a lone stroke end before its part end). A drawing
// always has at least one part, so no parts at all come out as one empty part.
// Throws std::invalid_argument for an empty canvas or a point outside it.
std::vector<std::uint8_t> writeSmartDrawing(std::int32_t width, std::int32_t height, const std::vector<PixelPart>& parts);
