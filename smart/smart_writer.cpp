// Serialises pixel strokes into the .smart layout (little-endian, 26-byte header).
#include "smart/smart_writer.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "smart/smart_format.h"

namespace {

// Writes the value's two's-complement bits lowest byte first, so 26 comes out as 1A 00 00 00 and
// -1 as four FF bytes, the order the parser reads back.
void putInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Copies the double's bit pattern through memcpy and emits its eight bytes low first; 1.0 fills
// the last header field.
void putDouble(std::vector<std::uint8_t>& out, double value) {
  std::uint64_t u = 0;
  std::memcpy(&u, &value, sizeof u);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> writeSmartDrawing(std::int32_t width, std::int32_t height, const std::vector<PixelPart>& parts) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("smart writer: empty canvas " + std::to_string(width) + " x " + std::to_string(height));
  }
  std::vector<std::uint8_t> out;
  // The points start right after the header: four int32 (16 bytes), two single bytes and one
  // double (8) make the 26 of headerSize.
  putInt(out, smart_format::headerSize);
  putInt(out, width);
  putInt(out, height);
  putInt(out, 0);
  out.push_back(0);
  out.push_back(0);
  putDouble(out, 1.0);

  // With no parts given, the output is the header then -2, -1, -1: one empty part, then the
  // terminator.
  static const std::vector<PixelPart> oneEmptyPart(1);
  const std::vector<PixelPart>& written = parts.empty() ? oneEmptyPart : parts;
  for (const PixelPart& part : written) {
    bool firstStroke = true;
    for (const PixelStroke& stroke : part) {
      if (stroke.empty()) continue;
      // The stroke end goes only between written strokes, so skipped empty ones leave no stray
      // separators.
      if (!firstStroke) putInt(out, smart_format::endOfStroke);
      firstStroke = false;
      for (const PixelPoint& p : stroke) {
        // Throws partway through; the bytes built so far are dropped with `out`. Points on the
        // canvas always pass the parser's reach check.
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) {
          throw std::invalid_argument("smart writer: point (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                      ") lies outside the canvas");
        }
        putInt(out, p.x);
        putInt(out, p.y);
      }
    }
    // A part end right after a part end would read as the terminator, so an empty part
    // holds one empty stroke.
    if (firstStroke) putInt(out, smart_format::endOfStroke);
    putInt(out, smart_format::endOfPart);
  }
  // This -1 right after the last part's -1 forms the -1, -1 terminator.
  putInt(out, smart_format::endOfPart);
  return out;
}
