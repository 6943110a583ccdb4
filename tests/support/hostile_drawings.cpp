/*
 * Builds .smart byte images for the limit tests. rawSmartFile lays out the header field by field,
 * then writes each stream value as a little-endian int32 with no checks, so values off the canvas
 * or past the limits reach the parser as given. hostileDrawings pairs each such file with a
 * description and the words its refusal should contain. largestAllowedDrawing fills one part up to
 * the point limit with seeded random points.
 */
#include "support/hostile_drawings.h"

#include <cstring>
#include <limits>
#include <random>

#include "assets/resources.h"
#include "smart/smart_format.h"

namespace {

void putInt(std::vector<std::uint8_t>& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // Lowest byte first, whatever the host's byte order.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// The shipped logo with another canvas size in its header.
std::vector<std::uint8_t> logoOnCanvas(std::int32_t width, std::int32_t height) {
  std::vector<std::uint8_t> bytes;
  loadEmbeddedResource("DATA_VORLUND.SMART", bytes);
  std::vector<std::uint8_t> size;
  putInt(size, width);
  putInt(size, height);
  // Overwrites bytes 4..11, the width and height fields, and keeps the rest of the logo as it is;
  // the resource must hold at least 12 bytes.
  std::memcpy(bytes.data() + 4, size.data(), size.size());
  return bytes;
}

std::vector<std::int32_t> pointsInParts(int parts, int pointsEach) {
  std::vector<std::int32_t> stream;
  for (int p = 0; p < parts; ++p) {
    for (int i = 0; i < pointsEach; ++i) {
      // Coordinates stay in 0..9, inside the 640 x 480 and 100 x 100 canvases these streams are
      // used with.
      stream.push_back(i % 10);
      stream.push_back(p % 10);
    }
    stream.push_back(smart_format::endOfPart);
  }
  // A second end of part after the last part ends the stream.
  stream.push_back(smart_format::endOfPart);
  return stream;
}

}  // namespace

std::vector<std::uint8_t> rawSmartFile(std::int32_t width, std::int32_t height, const std::vector<std::int32_t>& stream) {
  std::vector<std::uint8_t> out;
  putInt(out, smart_format::headerSize);
  putInt(out, width);
  putInt(out, height);
  putInt(out, 0);
  out.push_back(0);
  out.push_back(0);
  const double one = 1.0;
  std::uint64_t u = 0;
  std::memcpy(&u, &one, sizeof u);
  // The double 1.0 is copied into an integer and written byte by byte, low byte first, like the
  // ints.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  for (std::int32_t v : stream) putInt(out, v);
  return out;
}

std::vector<HostileDrawing> hostileDrawings() {
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
  const int partPoints = smart_format::maxPointsInPart;
  return {
      {"the logo on an 8 x 8 canvas", logoOnCanvas(8, 8), "canvas lengths from the middle of its 8 x 8 canvas"},
      {"the logo on a 1 x 1 canvas", logoOnCanvas(1, 1), "canvas lengths from the middle of its 1 x 1 canvas"},
      {"three points at +-2^31", rawSmartFile(640, 480, {most, most, least, least, least, most, -1, -1}),
       "point (2147483647, 2147483647)"},
      {"200000 one-point parts", rawSmartFile(640, 480, pointsInParts(200000, 1)), "more than 4096 parts"},
      {"a canvas 16385 pixels wide", rawSmartFile(16385, 10, {0, 0, -1, -1}), "larger than 16384 pixels"},
      {"a part of 65537 points", rawSmartFile(100, 100, pointsInParts(1, partPoints + 1)),
       "part 0 has more than 65536 points"},
      {"262145 points in five parts", rawSmartFile(100, 100, pointsInParts(5, 52429)), "more than 262144 points"},
  };
}

std::vector<std::uint8_t> largestAllowedDrawing(unsigned seed) {
  constexpr std::int32_t width = 846, height = 824;
  // Within 1.5 canvas lengths of the middle, and never -1 or -2 where an x stands.
  std::mt19937 random(seed);
  // For width 846, x runs from 423 - 1269 = -846 to 423 + 1269 = 1692.
  std::uniform_int_distribution<std::int32_t> xs(width / 2 - 3 * width / 2, width / 2 + 3 * width / 2);
  // y is spread by the width as well: from 412 - 1269 = -857 to 412 + 1269 = 1681.
  std::uniform_int_distribution<std::int32_t> ys(height / 2 - 3 * width / 2, height / 2 + 3 * width / 2);
  std::vector<std::int32_t> stream;
  for (int i = 0; i < smart_format::maxPointsInPart; ++i) {
    // A stroke end after every 64 points gives 1024 strokes for the 65536 points.
    if (i > 0 && i % 64 == 0) stream.push_back(smart_format::endOfStroke);
    std::int32_t x = xs(random);
    while (x == smart_format::endOfPart || x == smart_format::endOfStroke) x = xs(random);
    stream.push_back(x);
    stream.push_back(ys(random));
  }
  // One end for the part, then one for the stream.
  stream.push_back(smart_format::endOfPart);
  stream.push_back(smart_format::endOfPart);
  return rawSmartFile(width, height, stream);
}
