#include "scenes/scene1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/demo_state.h"
#include "support/draw_target.h"
#include "support/gl_test.h"

namespace {

struct V3 {
  float x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(float s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
float length(V3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

float box(V3 p, V3 b) {
  const V3 d{std::fabs(p.x) - b.x, std::fabs(p.y) - b.y, std::fabs(p.z) - b.z};
  const V3 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f), std::max(d.z, 0.0f)};
  return std::min(std::max(d.x, std::max(d.y, d.z)), 0.0f) + length(outside);
}

// The ring's march on the CPU: the colour of pixel (px, py) of a w x h target.
Vec4 marchedColour(float px, float py, float w, float h, float time) {
  const float beatTime = 60.0f / 93.0f;
  const float periodTime = 4 * beatTime;
  const float u = ((px + 0.5f) / w - 0.5f) * (w / h);
  const float v = (py + 0.5f) / h - 0.5f;
  const V3 ro{0.18f * std::sin(time / (4 * beatTime)), 0, 1};
  V3 rd = V3{u, v, 0} - ro;
  rd = (1.0f / length(rd)) * rd;
  const float t = std::fmod(time, periodTime) / (periodTime / 2);
  float depth = 0;
  float result = 3.0f;
  for (int i = 0; i < 128; ++i) {
    V3 p = ro + depth * rd;
    if (t > 1) {
      const float a = -t * 3.14159265f, co = std::cos(a), si = std::sin(a);
      p = {p.x, co * p.y - si * p.z, si * p.y + co * p.z};
    } else {
      const float a = t * 3.14159265f, co = std::cos(a), si = std::sin(a);
      p = {co * p.x + si * p.z, p.y, -si * p.x + co * p.z};
    }
    const float dist = std::max(-box(p, {0.21f, 0.21f, 0.029f}),
                                std::max(-box(p, {0.19f, 0.19f, 0.04f}), box(p, {0.2f, 0.2f, 0.03f})));
    if (dist < 0.001f) {
      result = depth;
      break;
    }
    depth += dist;
    if (depth > 3.0f) break;  // past the far value, as the shader stops
  }
  const float f = result / 3.0f;
  return {0.6f * (1 - f), 0.1f * (1 - f), 1.0f * (1 - f), 1.0f};
}

}  // namespace

// Every pixel whose ray hits the ring lies within ringPixels(): outside it the scene
// leaves the cleared pixels, which are what a miss draws.
TEST(Scene1RingPixels, HoldEveryHit) {
  const float beatTime = 60.0f / 93.0f;
  for (const auto& [w, h] : {std::pair{64, 36}, std::pair{36, 64}, std::pair{80, 80}}) {
    int hits = 0;
    // Over one bar and a bit, both flips and their seams, and a time before 0.
    for (int step = -3; step < 70; ++step) {
      const float time = step * beatTime / 16.0f + 0.013f;
      const Scene1::PixelBox box = Scene1::ringPixels(time, static_cast<float>(w), static_cast<float>(h));
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const Vec4 c = marchedColour(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                       static_cast<float>(h), time);
          if (c.z <= 0.0f) continue;
          ++hits;
          EXPECT_TRUE(x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1)
              << "hit at " << x << "," << y << " outside the box at t=" << time << " in " << w << "x" << h;
        }
      }
    }
    EXPECT_GT(hits, 1000) << w << "x" << h;
  }
  // The box is a small part of the window when the ring faces the camera.
  const Scene1::PixelBox faceOn = Scene1::ringPixels(0.0f, 640.0f, 360.0f);
  EXPECT_LT((faceOn.x1 - faceOn.x0) * (faceOn.y1 - faceOn.y0), 640 * 360 / 4);
}

using Scene1Test = GlTest;

TEST_F(Scene1Test, MatchesTheMarchOnTheCpu) {
  Scene1 scene;
  DrawTarget picture(windowWidth, windowHeight);
  // One time in each half of the bar: the Y flip, then the X flip.
  for (float time : {0.15f, 2.45f}) {
    scene.sceneTime = time;
    const std::vector<float> pixels = picture.drawOver([&] { scene.render(); });
    int hits = 0;
    int misses = 0;
    for (int y = 1; y < windowHeight; y += 2) {
      for (int x = 1; x < windowWidth; x += 2) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const Vec4 expected = marchedColour(fx, fy, windowWidth, windowHeight, time);
        // Where the ring's silhouette or a steep face crosses the pixel, the float rounding
        // of the GPU may land anywhere within what the march gives half a pixel around it;
        // elsewhere the four agree with the centre.
        float low = expected.z, high = expected.z;
        for (const auto& [dx, dy] : {std::pair{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, -0.5f}, {0.0f, 0.5f}}) {
          const float z = marchedColour(fx + dx, fy + dy, windowWidth, windowHeight, time).z;
          low = std::min(low, z);
          high = std::max(high, z);
        }
        const Vec4 got = pixelAt(pixels, windowWidth, x, y);
        EXPECT_GE(got.z, low - 0.02f) << x << "," << y << " t=" << time;
        EXPECT_LE(got.z, high + 0.02f) << x << "," << y << " t=" << time;
        // One shade of the ring's colour, darker with depth.
        EXPECT_NEAR(got.x, 0.6f * got.z, 0.01f) << x << "," << y << " t=" << time;
        EXPECT_NEAR(got.y, 0.1f * got.z, 0.01f) << x << "," << y << " t=" << time;
        EXPECT_EQ(got.w, 1.0f);
        (expected.z > 0.1f ? hits : misses)++;
      }
    }
    EXPECT_GT(hits, 5) << "the ring is on screen at t=" << time;
    EXPECT_GT(misses, 100);
  }
}

TEST_F(Scene1Test, UpdateAdvancesByTimeSpeedTimesDelta) {
  Scene1 scene;
  demo.clock.deltaTime = 1.0f / 60.0f;
  demo.clock.timeSpeed = 1.0f;
  scene.update();
  EXPECT_FLOAT_EQ(scene.sceneTime, 1.0f / 60.0f);
  demo.clock.timeSpeed = -2.0f;
  scene.update();
  EXPECT_FLOAT_EQ(scene.sceneTime, -1.0f / 60.0f);
}
