// The drawings built into the program, read the way the demo reads them: each one is
// consumed to its last byte and has the canvas and part count its users expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "smart/smart_format.h"

namespace {

struct Expected {
  std::string path;
  int width, height;
  size_t parts;
};

std::vector<Expected> carriedDrawings() {
  std::vector<Expected> list = {
      {"Data\\vorlund.smart", 846, 824, 1},
      {"Data\\intro_animation.smart", 640, 480, 27},
      {"Data\\gfx\\smart\\overlay\\rob.smart", 378, 638, 1},
      {"Data\\gfx\\smart\\overlay\\jaw.smart", 164, 106, 1},
      {"Data\\gfx\\smart\\overlay\\bubble.smart", 460, 396, 1},
      {"Data\\gfx\\smart\\overlay\\tv.smart", 640, 480, 1},
  };
  for (int k = 1; k <= 10; ++k) list.push_back({"Data\\gfx\\smart\\overlay\\text" + std::to_string(k) + ".smart", 300, 225, 1});
  return list;
}

SmartGeometry load(const std::string& path, size_t* size = nullptr) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(loadResourceFile(path, bytes)) << path;
  if (size) *size = bytes.size();
  return parseSmartDrawing(bytes, path);
}

// Normalised point back to canvas pixels.
Vec2 toCanvas(const SmartGeometry& g, Vec2 p) {
  const float r = g.width / g.height;
  const float nx = r > 1 ? p.x : p.x / r, ny = r > 1 ? p.y * r : p.y;
  return {(nx + 0.5f) * g.width, (0.5f - ny) * g.height};
}

}  // namespace

TEST(EmbeddedDrawings, EachIsWellFormedWithItsCanvasAndParts) {
  for (const Expected& e : carriedDrawings()) {
    SCOPED_TRACE(e.path);
    size_t size = 0;
    const SmartGeometry g = load(e.path, &size);
    EXPECT_EQ(g.warning, "");
    EXPECT_EQ(g.bytesConsumed, size);
    EXPECT_EQ(g.width, static_cast<float>(e.width));
    EXPECT_EQ(g.height, static_cast<float>(e.height));
    ASSERT_EQ(g.parts.size(), e.parts);
    // Every part is a picture of its own: it has lines to draw.
    for (const SmartPart& p : g.parts) {
      EXPECT_TRUE(std::any_of(p.strokes.begin(), p.strokes.end(), [](const StrokeRange& s) { return s.count >= 2; }));
    }
    // Every point lies on the canvas.
    const float halfX = e.width >= e.height ? 0.5f : 0.5f * e.width / e.height;
    const float halfY = e.width >= e.height ? 0.5f * e.height / e.width : 0.5f;
    for (const Vec2& p : g.points) {
      ASSERT_LE(std::abs(p.x), halfX);
      ASSERT_LE(std::abs(p.y), halfY);
    }
  }
}

TEST(EmbeddedDrawings, IntroGrowsFromAFewStrokesToARichPicture) {
  const SmartGeometry g = load("Data\\intro_animation.smart");
  ASSERT_EQ(g.parts.size(), 27u);
  EXPECT_LE(g.parts.front().strokes.size(), 10u);
  EXPECT_LT(g.parts.front().count, 200);
  EXPECT_GT(g.parts.back().count, 2000);
  // Absolute indices: each part starts where the previous one ended.
  for (size_t k = 1; k < g.parts.size(); ++k) EXPECT_EQ(g.parts[k].first, g.parts[k - 1].first + g.parts[k - 1].count);
}

TEST(EmbeddedDrawings, RobotLeavesItsMouthOpenForTheJaw) {
  // Where the overlay puts the jaw canvas on the robot canvas (x 220..375, y 250..350):
  // the robot draws nothing there, so the jaw can move freely.
  const SmartGeometry robot = load("Data\\gfx\\smart\\overlay\\rob.smart");
  int inside = 0;
  for (const Vec2& p : robot.points) {
    const Vec2 c = toCanvas(robot, p);
    if (c.x > 220 && c.x < 375 && c.y > 250 && c.y < 350) ++inside;
  }
  EXPECT_EQ(inside, 0);
}

// The logo ends well inside its canvas: out to 0.349 of the width and 0.344 of the height
// from the centre, so that Scene5, which draws it 2.5 times as large as the canvas's
// drawing size and wobbles it, keeps every letter whole in the window.
TEST(EmbeddedDrawings, LogoLeavesAMarginInsideItsCanvas) {
  const SmartGeometry logo = load("Data\\vorlund.smart");
  Vec2 largest{0, 0};
  for (const Vec2& p : logo.points) largest = {std::max(largest.x, std::abs(p.x)), std::max(largest.y, std::abs(p.y))};
  EXPECT_NEAR(largest.x, 0.349f, 0.002f);
  EXPECT_NEAR(largest.y, 0.344f, 0.002f);
}
