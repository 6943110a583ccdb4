// Parser of the .smart byte layout. Every read is bounds-checked, so truncated or
// corrupt data yields what was read before the fault and a warning, never a crash; a
// drawing beyond the limits yields nothing but the line that says which.
#include "smart/smart_format.h"

#include <algorithm>
#include <cstring>

namespace {

// Little-endian int32 values from a byte span, one at a time.
class ValueReader {
 public:
  ValueReader(std::span<const std::uint8_t> bytes, std::size_t position) : bytes_(bytes), position_(position) {}

  bool read(std::int32_t& value) {
    if (bytes_.size() < 4 || position_ > bytes_.size() - 4) return false;
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | bytes_[position_ + i];
    value = static_cast<std::int32_t>(u);
    position_ += 4;
    return true;
  }
  // Puts the last value back, so the next read returns it again.
  void stepBack() { position_ -= 4; }
  std::size_t position() const { return position_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_;
};

std::string describe(const std::string& name, const std::string& fault, const SmartGeometry& g) {
  return "smart drawing \"" + name + "\": " + fault + " (kept " + std::to_string(g.parts.size()) + " parts, " +
         std::to_string(g.points.size()) + " points)";
}

// Drops everything read: a drawing beyond the limits is not used at all.
SmartGeometry refuse(SmartGeometry g, const std::string& name, const std::string& reason) {
  g.points = {};
  g.parts = {};
  g.bytesConsumed = 0;
  g.refused = true;
  g.warning = "smart drawing \"" + name + "\" refused: " + reason;
  return g;
}

std::string canvasText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Within the reach of the canvas's middle along both axes (in 64 bits: the values span
// the whole int32 range).
bool withinReach(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  const std::int64_t reach = std::int64_t{smart_format::pointReachInHalfLengths} * std::max(width, height);
  const std::int64_t dx = 2 * std::int64_t{x} - width;
  const std::int64_t dy = 2 * std::int64_t{y} - height;
  return dx >= -reach && dx <= reach && dy >= -reach && dy <= reach;
}

}  // namespace

Vec2 normaliseSmartPoint(std::int32_t x, std::int32_t y, float width, float height) {
  const Vec2 ratio{width / height, 1.0f};
  float nx = static_cast<float>(x) / width - 0.5f;
  float ny = (1.0f - static_cast<float>(y) / height) - 0.5f;
  if (ratio.x > ratio.y) {
    ny = ny / (ratio.x / ratio.y);
  } else {
    nx = nx * (ratio.x / ratio.y);
  }
  return {nx, ny};
}

SmartGeometry parseSmartDrawing(std::span<const std::uint8_t> bytes, const std::string& name) {
  SmartGeometry g;
  ValueReader header(bytes, 0);
  std::int32_t dataOffset = 0, width = 0, height = 0;
  if (!header.read(dataOffset) || !header.read(width) || !header.read(height)) {
    g.warning = describe(name, std::to_string(bytes.size()) + " bytes are too few for a header", g);
    return g;
  }
  g.width = static_cast<float>(width);
  g.height = static_cast<float>(height);
  if (width <= 0 || height <= 0) {
    g.warning = describe(name, "canvas " + std::to_string(width) + " x " + std::to_string(height) + " is empty", g);
    return g;
  }
  if (width > smart_format::maxCanvasSide || height > smart_format::maxCanvasSide) {
    return refuse(std::move(g), name,
                  "its canvas, " + canvasText(width, height) + ", is larger than " +
                      std::to_string(smart_format::maxCanvasSide) + " pixels on a side");
  }
  g.ratio = {g.width / g.height, 1.0f};
  if (dataOffset < 0 || static_cast<std::size_t>(dataOffset) > bytes.size()) {
    g.warning = describe(name,
                         "data offset " + std::to_string(dataOffset) + " lies outside its " +
                             std::to_string(bytes.size()) + " bytes",
                         g);
    return g;
  }

  ValueReader in(bytes, static_cast<std::size_t>(dataOffset));
  bool drawingEnded = false;
  bool truncated = false;
  while (!drawingEnded && !truncated) {
    SmartPart part;
    part.first = static_cast<std::int32_t>(g.points.size());
    bool partEnded = false;
    while (!partEnded && !truncated) {
      StrokeRange stroke{static_cast<std::int32_t>(g.points.size()), 0};
      for (;;) {
        std::int32_t a = 0;
        if (!in.read(a)) {
          truncated = true;
          break;
        }
        if (a == smart_format::endOfPart) {
          partEnded = true;
          std::int32_t b = 0;
          if (!in.read(b)) {
            truncated = true;
          } else if (b == smart_format::endOfPart) {
            drawingEnded = true;
          } else {
            in.stepBack();  // b is the first x of the next part
          }
          break;
        }
        if (a == smart_format::endOfStroke) break;
        std::int32_t y = 0;
        if (!in.read(y)) {  // an x without its y is dropped
          truncated = true;
          break;
        }
        if (!withinReach(a, y, width, height)) {
          return refuse(std::move(g), name,
                        "point (" + std::to_string(a) + ", " + std::to_string(y) +
                            ") lies more than 1.5 canvas lengths from the middle of its " + canvasText(width, height) +
                            " canvas");
        }
        if (g.points.size() - static_cast<std::size_t>(part.first) >=
            static_cast<std::size_t>(smart_format::maxPointsInPart)) {
          return refuse(std::move(g), name,
                        "part " + std::to_string(g.parts.size()) + " has more than " +
                            std::to_string(smart_format::maxPointsInPart) + " points");
        }
        if (g.points.size() >= static_cast<std::size_t>(smart_format::maxPoints)) {
          return refuse(std::move(g), name, "more than " + std::to_string(smart_format::maxPoints) + " points");
        }
        g.points.push_back(normaliseSmartPoint(a, y, g.width, g.height));
        ++stroke.count;
      }
      if (stroke.count > 0) part.strokes.push_back(stroke);
    }
    part.count = static_cast<std::int32_t>(g.points.size()) - part.first;
    // A part cut short is kept only if something of it was read.
    if (partEnded || !part.strokes.empty()) {
      if (g.parts.size() >= static_cast<std::size_t>(smart_format::maxParts)) {
        return refuse(std::move(g), name, "more than " + std::to_string(smart_format::maxParts) + " parts");
      }
      g.parts.push_back(std::move(part));
    }
  }

  if (truncated) {
    g.warning = describe(name, "point stream ends without the -1, -1 terminator", g);
    return g;
  }
  g.bytesConsumed = in.position();
  if (g.bytesConsumed != bytes.size()) {
    g.warning = describe(name, std::to_string(bytes.size() - g.bytesConsumed) + " bytes follow the terminator", g);
  }
  return g;
}
