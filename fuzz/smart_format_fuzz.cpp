// The .smart parser on arbitrary bytes. Besides never reading outside them, what it keeps
// must hold together: every part and stroke range lies inside the point array, strokes
// follow one another inside their part, and a file without a warning was read to its end.
// And it stays within the limits: a refused drawing keeps nothing, a kept one has no more
// parts and points than allowed, each point within 1.5 units of the middle.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "smart/smart_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SmartGeometry g = parseSmartDrawing({data, size}, "fuzz input");
  if (g.refused && (!g.parts.empty() || !g.points.empty() || g.warning.empty())) std::abort();
  if (g.parts.size() > static_cast<std::size_t>(smart_format::maxParts)) std::abort();
  if (g.points.size() > static_cast<std::size_t>(smart_format::maxPoints)) std::abort();
  for (const Vec2& p : g.points) {
    if (!(std::fabs(p.x) <= 1.501f && std::fabs(p.y) <= 1.501f)) std::abort();  // rounding aside
  }
  const auto points = static_cast<std::int64_t>(g.points.size());
  std::int64_t next = 0;
  for (const SmartPart& part : g.parts) {
    if (part.first != next || part.count < 0 || part.first + std::int64_t{part.count} > points) std::abort();
    if (part.count > smart_format::maxPointsInPart) std::abort();
    std::int64_t stroke = part.first;
    for (const StrokeRange& range : part.strokes) {
      if (range.first != stroke || range.count < 1) std::abort();
      stroke += range.count;
    }
    if (stroke != part.first + std::int64_t{part.count}) std::abort();
    next = stroke;
  }
  if (next != points) std::abort();
  if (g.warning.empty() && g.bytesConsumed != size) std::abort();
  return 0;
}
