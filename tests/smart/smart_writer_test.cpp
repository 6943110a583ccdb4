// The writer's bytes read back through the parser, and its guards.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "smart/smart_format.h"
#include "smart/smart_writer.h"

// One part holding one stroke of one point (1, 2); the header checked below is four int32s (16
// bytes), two zero bytes and the double 1.0, so 16 + 2 + 8 = 26 bytes.
TEST(SmartWriter, HeaderIsTheFixedLayout) {
  const auto bytes = writeSmartDrawing(846, 824, {{{{1, 2}}}});
  ASSERT_GE(bytes.size(), 26u);
  std::int32_t ints[4];
  std::memcpy(ints, bytes.data(), 16);
  EXPECT_EQ(ints[0], 26);
  EXPECT_EQ(ints[1], 846);
  EXPECT_EQ(ints[2], 824);
  EXPECT_EQ(ints[3], 0);
  EXPECT_EQ(bytes[16], 0);
  EXPECT_EQ(bytes[17], 0);
  double one = 0;
  std::memcpy(&one, bytes.data() + 18, 8);
  EXPECT_EQ(one, 1.0);
  // One point, part end, terminator.
  EXPECT_EQ(bytes.size(), 26u + 4 * 4);
}

// The parts mix every empty shape the writer must carry through: an empty stroke between two full
// ones, a part with no strokes, and a part made only of empty strokes.
TEST(SmartWriter, RoundTripThroughTheParser) {
  const std::vector<PixelPart> parts = {
      {{{0, 0}, {299, 224}, {150, 100}}, {}, {{3, 4}}},  // an empty stroke in between
      {},                                                // an empty part
      {{}},                                              // a part of only empty strokes
      {{{7, 8}, {9, 10}}},
  };
  const auto bytes = writeSmartDrawing(300, 225, parts);
  const SmartGeometry g = parseSmartDrawing(bytes, "round trip");
  EXPECT_EQ(g.warning, "");
  EXPECT_EQ(g.bytesConsumed, bytes.size());
  // All four parts survive, the empty ones included, so the parser keeps the part count the writer
  // was given.
  ASSERT_EQ(g.parts.size(), 4u);
  // The points of all parts in order, flattened into one list; the empty strokes and parts add
  // nothing to it.
  const std::vector<PixelPoint> expected = {{0, 0}, {299, 224}, {150, 100}, {3, 4}, {7, 8}, {9, 10}};
  ASSERT_EQ(g.points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // The parser stores points normalised to the canvas, so the pixel points pass through the same
    // function with the same 300 x 225 canvas before the exact comparison.
    const Vec2 n = normaliseSmartPoint(expected[i].x, expected[i].y, 300, 225);
    EXPECT_EQ(g.points[i].x, n.x);
    EXPECT_EQ(g.points[i].y, n.y);
  }
  // Three strokes were written into part 0, but the empty one in the middle is not counted.
  EXPECT_EQ(g.parts[0].strokes.size(), 2u);
  EXPECT_EQ(g.parts[1].count, 0);
  EXPECT_EQ(g.parts[2].count, 0);
  // Part 0 holds the first four points (indices 0 to 3) and parts 1 and 2 hold none, so part 3
  // starts at index 4.
  EXPECT_EQ(g.parts[3].first, 4);
  EXPECT_EQ(g.parts[3].count, 2);
}

// An empty list of parts still reads back as one part of zero points.
TEST(SmartWriter, NoPartsBecomeOneEmptyPart) {
  const SmartGeometry g = parseSmartDrawing(writeSmartDrawing(4, 4, {}), "x");
  EXPECT_EQ(g.warning, "");
  ASSERT_EQ(g.parts.size(), 1u);
  EXPECT_EQ(g.parts[0].count, 0);
}

TEST(SmartWriter, RejectsPointsOffTheCanvasAndEmptyCanvases) {
  // On a 10 x 5 canvas, x must lie in 0..9 and y in 0..4; these are the first values beyond each
  // edge.
  for (const PixelPoint p : {PixelPoint{-1, 0}, PixelPoint{0, -2}, PixelPoint{10, 0}, PixelPoint{0, 5}}) {
    EXPECT_THROW(writeSmartDrawing(10, 5, {{{p}}}), std::invalid_argument) << p.x << "," << p.y;
  }
  // (9, 4) is the last corner inside the canvas, so it is accepted.
  EXPECT_NO_THROW(writeSmartDrawing(10, 5, {{{{9, 4}}}}));
  // A zero width is refused even when there are no points to check.
  EXPECT_THROW(writeSmartDrawing(0, 5, {}), std::invalid_argument);
}
