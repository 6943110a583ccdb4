/*
 * Checks Scene5, which puts a dot at each normalised logo point and records in maxCoo the largest
 * absolute x and y among them. The tests compare the positions buffer with normaliseSmartPoint. On
 * a rendered picture, they follow the centroids of two dots on the centre lines over one bar.
 */
#include "scenes/scene5.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/demo_state.h"
#include "smart/smart_format.h"
#include "smart/smart_writer.h"
#include "support/draw_target.h"
#include "support/gl_test.h"

namespace {

struct Centroid {
  float x = 0, y = 0;
  int pixels = 0;
};

// Centroid of the lit pixels in rows [y0, y1) of an RGBA image `width` pixels wide.
Centroid litCentroid(const std::vector<float>& rgba, int width, int y0, int y1) {
  // A pixel is lit when its red is at least 0.5, and coordinates are pixel centres. With nothing
  // lit, the centroid stays at (0, 0) with pixels 0, which callers check first.
  Centroid c;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rgba[(y * width + x) * 4] < 0.5f) continue;
      c.x += x + 0.5f;
      c.y += y + 0.5f;
      ++c.pixels;
    }
  }
  if (c.pixels > 0) {
    c.x /= c.pixels;
    c.y /= c.pixels;
  }
  return c;
}

class Scene5Test : public GlTest {
 protected:
  // sceneTime is set directly and no update runs, so the picture depends only on the time given.
  std::vector<float> renderAt(Scene5& scene, float time) {
    scene.sceneTime = time;
    return picture.draw([&] { scene.render(); });
  }
  DrawTarget picture;
};

}  // namespace

TEST_F(Scene5Test, DotsAreTheLogoPointsAndMaxCooTheirLargestCoordinates) {
  const std::vector<PixelPoint> pixels{{5, 40}, {50, 10}, {97, 75}, {30, 70}};
  Scene5 scene(logoFromBytes(writeSmartDrawing(100, 80, {{pixels}})));
  ASSERT_EQ(scene.pointCount, 4);
  // The buffer must be read back before as<Vec2>() shows what the GPU holds.
  scene.positions->readBack();
  Vec2 largest{0, 0};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = normaliseSmartPoint(pixels[i].x, pixels[i].y, 100, 80);
    EXPECT_EQ(scene.positions->as<Vec2>()[i].x, p.x);
    EXPECT_EQ(scene.positions->as<Vec2>()[i].y, p.y);
    largest = {std::max(largest.x, std::fabs(p.x)), std::max(largest.y, std::fabs(p.y))};
  }
  EXPECT_EQ(scene.maxCoo.x, largest.x);
  EXPECT_EQ(scene.maxCoo.y, largest.y);
  EXPECT_FLOAT_EQ(scene.maxCoo.x, 0.47f) << "from x = 97";
  EXPECT_FLOAT_EQ(scene.maxCoo.y, 0.35f) << "from y = 75, scaled by 80 / 100";
}

TEST_F(Scene5Test, DotsOnTheCentreLinesMoveOnlyAlongThem) {
  picture.create(windowWidth, windowHeight);
  // (50, 20) lies on the vertical centre line, (80, 50) on the horizontal one.
  Scene5 scene(logoFromBytes(writeSmartDrawing(100, 100, {{{{50, 20}}, {{80, 50}}}})));
  // The window's shape with 400 times its pixels: 10-pixel dots on the small target.
  demo.resolution = {windowWidth * 20.0f, windowHeight * 20.0f};
  const float bar = 4 * 60.0f / 93.0f;
  float smallestX = 1e9f, largestX = -1e9f, smallestY = 1e9f, largestY = -1e9f;
  for (float t : {0.0f, 0.3f, 0.7f, 1.1f, 1.6f, 2.2f}) {
    const std::vector<float> rgba = renderAt(scene, t);
    const Centroid top = litCentroid(rgba, windowWidth, 30, windowHeight);  // the dot at y = 0.3 x 2.5
    const Centroid side = litCentroid(rgba, windowWidth, 10, 30);           // the dot at y = 0
    ASSERT_GT(top.pixels, 50) << t;
    ASSERT_GT(side.pixels, 50) << t;
    // Exact equality needs the dot's lit pixels to be symmetric about the centre column, which
    // holds only while the dot stays on x = 0.
    EXPECT_EQ(top.x, windowWidth / 2.0f) << "never sideways, t = " << t;
    EXPECT_EQ(side.y, windowHeight / 2.0f) << "never up or down, t = " << t;
    smallestY = std::min(smallestY, top.y);
    largestY = std::max(largestY, top.y);
    smallestX = std::min(smallestX, side.x);
    largestX = std::max(largestX, side.x);
    // One bar later the picture is the same.
    EXPECT_EQ(renderAt(scene, t + bar), rgba) << t;
  }
  // Without these bounds, dots that never moved would pass every check above.
  EXPECT_GE(largestY - smallestY, 1.0f) << "the top dot moves up and down";
  EXPECT_GE(largestX - smallestX, 2.0f) << "the side dot moves sideways";
}
