// The .smart parser on hand-built byte streams: structure, normalisation, what it keeps
// and reports when the bytes are malformed, and the drawings it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "smart/smart_format.h"
#include "support/hostile_drawings.h"

namespace {

void putInt(std::vector<std::uint8_t>& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// A file with the usual 26-byte header, written independently of the project's writer.
std::vector<std::uint8_t> file(std::int32_t width, std::int32_t height, std::initializer_list<std::int32_t> stream,
                               std::int32_t dataOffset = 26) {
  std::vector<std::uint8_t> out;
  putInt(out, dataOffset);
  putInt(out, width);
  putInt(out, height);
  putInt(out, 0);
  out.push_back(0);
  out.push_back(0);
  const double one = 1.0;
  std::uint64_t u = 0;
  std::memcpy(&u, &one, 8);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  for (std::int32_t v : stream) putInt(out, v);
  return out;
}

void expectStrokes(const SmartPart& part, std::vector<std::pair<int, int>> expected) {
  ASSERT_EQ(part.strokes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(part.strokes[i].first, expected[i].first) << "stroke " << i;
    EXPECT_EQ(part.strokes[i].count, expected[i].second) << "stroke " << i;
  }
}

}  // namespace

TEST(SmartFormat, TwoPartFileGivesAbsoluteRangesAndNormalisedPoints) {
  const auto bytes = file(10, 5, {0, 0, 9, 4, -2, 5, 2, -1, 1, 1, 2, 2, -1, -1});
  const SmartGeometry g = parseSmartDrawing(bytes, "small.smart");

  EXPECT_EQ(g.warning, "");
  EXPECT_EQ(g.bytesConsumed, bytes.size());
  EXPECT_EQ(g.width, 10.0f);
  EXPECT_EQ(g.height, 5.0f);
  EXPECT_EQ(g.ratio.x, 2.0f);
  EXPECT_EQ(g.ratio.y, 1.0f);
  ASSERT_EQ(g.parts.size(), 2u);
  EXPECT_EQ(g.parts[0].first, 0);
  EXPECT_EQ(g.parts[0].count, 3);
  expectStrokes(g.parts[0], {{0, 2}, {2, 1}});
  EXPECT_EQ(g.parts[1].first, 3);
  EXPECT_EQ(g.parts[1].count, 2);
  expectStrokes(g.parts[1], {{3, 2}});

  ASSERT_EQ(g.points.size(), 5u);
  EXPECT_FLOAT_EQ(g.points[0].x, -0.5f);
  EXPECT_FLOAT_EQ(g.points[0].y, 0.25f);
  EXPECT_FLOAT_EQ(g.points[1].x, 0.4f);
  EXPECT_FLOAT_EQ(g.points[1].y, -0.15f);
  // (1, 1) of the second part: the points keep file order across parts.
  EXPECT_FLOAT_EQ(g.points[3].x, -0.4f);
  EXPECT_FLOAT_EQ(g.points[3].y, 0.15f);
}

TEST(SmartFormat, SingleEndOfPartKeepsTheNextValueAsFirstX) {
  const SmartGeometry g = parseSmartDrawing(file(10, 10, {1, 1, -1, 7, 3, -1, -1}), "x");
  EXPECT_EQ(g.warning, "");
  ASSERT_EQ(g.parts.size(), 2u);
  expectStrokes(g.parts[1], {{1, 1}});
  ASSERT_EQ(g.points.size(), 2u);
  EXPECT_FLOAT_EQ(g.points[1].x, 7.0f / 10.0f - 0.5f);
  EXPECT_FLOAT_EQ(g.points[1].y, (1.0f - 3.0f / 10.0f) - 0.5f);
}

TEST(SmartFormat, EmptyStrokesAreDroppedAndEmptyPartsKept) {
  // The first part: an empty stroke first, two separators in a row, and -1 right after -2.
  // The second part has no strokes at all; the third a single one-point stroke.
  const auto bytes = file(10, 10, {-2, 1, 1, -2, -2, 2, 2, -2, -1, -2, -1, 3, 3, -1, -1});
  const SmartGeometry g = parseSmartDrawing(bytes, "x");
  EXPECT_EQ(g.warning, "");
  EXPECT_EQ(g.bytesConsumed, bytes.size());
  ASSERT_EQ(g.parts.size(), 3u);
  EXPECT_EQ(g.parts[0].count, 2);
  expectStrokes(g.parts[0], {{0, 1}, {1, 1}});
  EXPECT_EQ(g.parts[1].first, 2);
  EXPECT_EQ(g.parts[1].count, 0);
  expectStrokes(g.parts[1], {});
  EXPECT_EQ(g.parts[2].first, 2);
  expectStrokes(g.parts[2], {{2, 1}});
}

TEST(SmartFormat, LongerCanvasSideSpansOneUnit) {
  struct Case {
    int w, h;
    float halfX, halfY;
  };
  for (const Case c : {Case{10, 5, 0.5f, 0.25f}, Case{5, 10, 0.25f, 0.5f}, Case{8, 8, 0.5f, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The canvas corners: top left and bottom right (one past the last pixel).
    const SmartGeometry g = parseSmartDrawing(file(c.w, c.h, {0, 0, c.w, c.h, -1, -1}), "x");
    ASSERT_EQ(g.points.size(), 2u);
    EXPECT_FLOAT_EQ(g.points[0].x, -c.halfX);
    EXPECT_FLOAT_EQ(g.points[0].y, c.halfY);
    EXPECT_FLOAT_EQ(g.points[1].x, c.halfX);
    EXPECT_FLOAT_EQ(g.points[1].y, -c.halfY);
  }
}

TEST(SmartFormat, JawCanvasExample) {
  const SmartGeometry g = parseSmartDrawing(file(164, 106, {33, 27, 40, 30, -1, -1}), "jaw");
  EXPECT_FLOAT_EQ(g.ratio.x, 1.5471698f);
  ASSERT_FALSE(g.points.empty());
  EXPECT_FLOAT_EQ(g.points[0].x, -0.29878050f);
  EXPECT_FLOAT_EQ(g.points[0].y, 0.15853658f);
}

TEST(SmartFormat, MalformedDataKeepsWhatWasReadAndWarnsOnce) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    size_t parts, points;
    const char* mentions;
  };
  auto withTail = [](std::vector<std::uint8_t> b, std::initializer_list<std::uint8_t> tail) {
    b.insert(b.end(), tail);
    return b;
  };
  auto cut = [](std::vector<std::uint8_t> b, size_t n) {
    b.resize(n);
    return b;
  };
  const std::vector<Case> cases = {
      {"no bytes", {}, 0, 0, "header"},
      {"header cut short", cut(file(10, 10, {}), 8), 0, 0, "header"},
      {"offset past the end", file(10, 10, {0, 0, -1, -1}, 1000), 0, 0, "data offset"},
      {"negative offset", file(10, 10, {0, 0, -1, -1}, -4), 0, 0, "data offset"},
      {"zero width", file(0, 10, {0, 0, -1, -1}), 0, 0, "canvas"},
      {"negative height", file(10, -3, {0, 0, -1, -1}), 0, 0, "canvas"},
      {"empty stream", file(10, 10, {}), 0, 0, "terminator"},
      {"no terminator", file(10, 10, {0, 0, 1, 1, -2, 2, 2}), 1, 3, "terminator"},
      {"single -1 at the end", file(10, 10, {0, 0, -1}), 1, 1, "terminator"},
      {"x without y", file(10, 10, {0, 0, 5}), 1, 1, "terminator"},
      {"second part cut", file(10, 10, {0, 0, -1, 4, 4, -2}), 2, 2, "terminator"},
      {"half a value", withTail(file(10, 10, {0, 0}), {0xff, 0xff}), 1, 1, "terminator"},
      {"bytes after the terminator", withTail(file(10, 10, {0, 0, -1, -1}), {1, 2, 3}), 1, 1, "3 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SmartGeometry g = parseSmartDrawing(c.bytes, "Data\\bad.smart");
    EXPECT_EQ(g.parts.size(), c.parts);
    EXPECT_EQ(g.points.size(), c.points);
    EXPECT_NE(g.warning.find("Data\\bad.smart"), std::string::npos) << g.warning;
    EXPECT_NE(g.warning.find(c.mentions), std::string::npos) << g.warning;
    EXPECT_EQ(g.warning.find('\n'), std::string::npos);
    // Whatever was kept is consistent: ranges inside the point array.
    for (const SmartPart& p : g.parts) {
      for (const StrokeRange& s : p.strokes) EXPECT_LE(static_cast<size_t>(s.first + s.count), g.points.size());
    }
  }
}

// A drawing beyond the limits is not used at all: nothing of it is kept, and one line names
// the file and the limit. Each stops at its first excess, so the 200000 parts are not read.
TEST(SmartFormat, DrawingsBeyondTheLimitsAreRefusedWhole) {
  for (const HostileDrawing& hostile : hostileDrawings()) {
    SCOPED_TRACE(hostile.what);
    const SmartGeometry g = parseSmartDrawing(hostile.bytes, "DIR/drawings/vorlund.smart");
    EXPECT_TRUE(g.refused);
    EXPECT_TRUE(g.parts.empty());
    EXPECT_TRUE(g.points.empty());
    EXPECT_EQ(g.warning.rfind("smart drawing \"DIR/drawings/vorlund.smart\" refused: ", 0), 0u) << g.warning;
    EXPECT_NE(g.warning.find(hostile.reason), std::string::npos) << g.warning;
    EXPECT_EQ(g.warning.find('\n'), std::string::npos);
  }
}

// The limits themselves are allowed: points 1.5 canvas lengths from the middle on every
// side, the most parts and the most points; one step beyond each is refused.
TEST(SmartFormat, DrawingsAtTheLimitsAreKept) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool kept;
  };
  // A 10 x 5 canvas reaches 15 pixels from its middle (5, 2.5): x -10..20, y -12..17.
  const auto onCanvas = [](std::int32_t x, std::int32_t y) { return rawSmartFile(10, 5, {x, y, -1, -1}); };
  std::vector<std::int32_t> mostParts;
  for (int p = 0; p < smart_format::maxParts; ++p) mostParts.insert(mostParts.end(), {1, 1, -1});
  mostParts.push_back(-1);
  std::vector<std::int32_t> mostPoints;
  for (int p = 0; p < smart_format::maxPoints / smart_format::maxPointsInPart; ++p) {
    for (int i = 0; i < smart_format::maxPointsInPart; ++i) mostPoints.insert(mostPoints.end(), {i % 10, 3});
    mostPoints.push_back(-1);
  }
  mostPoints.push_back(-1);
  const std::vector<Case> cases = {
      {"left edge of the reach", onCanvas(-10, 2), true},
      {"right edge", onCanvas(20, 2), true},
      {"top edge", onCanvas(5, -12), true},
      {"bottom edge", onCanvas(5, 17), true},
      {"past the left edge", onCanvas(-11, 2), false},
      {"past the right edge", onCanvas(21, 2), false},
      {"past the top edge", onCanvas(5, -13), false},
      {"past the bottom edge", onCanvas(5, 18), false},
      {"the largest canvas", rawSmartFile(16384, 16384, {0, 0, -1, -1}), true},
      {"4096 parts", rawSmartFile(10, 10, mostParts), true},
      {"262144 points in four parts of 65536", rawSmartFile(10, 10, mostPoints), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SmartGeometry g = parseSmartDrawing(c.bytes, "x");
    EXPECT_EQ(g.refused, !c.kept) << g.warning;
    EXPECT_EQ(g.warning.empty(), c.kept) << g.warning;
  }
}
