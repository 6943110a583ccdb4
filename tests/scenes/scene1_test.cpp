#include "scenes/scene1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/demo_state.h"
#include "support/draw_target.h"
#include "gfx/plain_path.h"
#include "gfx/render_target.h"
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

namespace {

// The ring's box from the flip and the camera as the shader's float time arithmetic gives
// them, a GLSL division allowed to be two units in the last place off included: the box
// of its outer box grown by the hit tolerance, in window pixels.
struct ShaderBox {
  double x0, y0, x1, y1;
};
ShaderBox shaderRingBox(float time, int periodUlps, float w, float h) {
  float beatTime = 60.0f / 93.0f;
  for (int i = 0; i < std::abs(periodUlps); ++i) beatTime = std::nextafter(beatTime, periodUlps > 0 ? 2.0f : 0.0f);
  const float periodTime = 4.0f * beatTime;
  // One rounding after each operation, as GLSL's mod may have it: no fused multiply-add.
  volatile float product = periodTime * std::floor(time / periodTime);
  const float t = (time - product) / (periodTime / 2.0f);
  const float cameraX = 0.18f * std::sin(time / (4.0f * beatTime));
  const double angle = (t > 1.0f ? -t : t) * 3.14159265f;
  const double co = std::cos(angle), si = std::sin(angle);
  ShaderBox box{1e9, 1e9, -1e9, -1e9};
  for (int corner = 0; corner < 8; ++corner) {
    const double q[3] = {corner & 1 ? 0.201 : -0.201, corner & 2 ? 0.201 : -0.201, corner & 4 ? 0.031 : -0.031};
    const double p[3] = {t > 1.0f ? q[0] : co * q[0] - si * q[2], t > 1.0f ? co * q[1] + si * q[2] : q[1],
                         t > 1.0f ? -si * q[1] + co * q[2] : si * q[0] + co * q[2]};
    const double s = 1.0 / (1.0 - p[2]);
    const double x = (cameraX + s * (p[0] - cameraX)) * h + w / 2.0;
    const double y = (s * p[1] + 0.5) * h;
    box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
  }
  return box;
}

}  // namespace

// Up to the box's time limit the float time of the shader drifts from exact arithmetic by
// more than the hit tolerance; the box's margin takes it up, at any window size.
TEST(Scene1RingPixels, HoldTheRingOfTheShadersFloatTime) {
  for (const auto& [w, h] : {std::pair{3840.0f, 2160.0f}, std::pair{1080.0f, 1920.0f}}) {
    for (int step = 1; step <= 4000; ++step) {
      const float time = Scene1::ringPixelsTimeLimit * std::pow(step / 4000.0f, 3.0f) * (step % 2 == 0 ? 1.0f : -1.0f);
      const Scene1::PixelBox box = Scene1::ringPixels(time, w, h);
      for (int periodUlps = -2; periodUlps <= 2; ++periodUlps) {
        const ShaderBox ring = shaderRingBox(time, periodUlps, w, h);
        // A pixel is shaded at its middle, i + 0.5.
        const bool inside = (box.x0 <= ring.x0 - 0.5 || box.x0 == 0) && (box.y0 <= ring.y0 - 0.5 || box.y0 == 0) &&
                            (box.x1 >= ring.x1 + 0.5 || box.x1 == w) && (box.y1 >= ring.y1 + 0.5 || box.y1 == h);
        ASSERT_TRUE(inside) << "at " << time << " s in " << w << "x" << h << ", period off by " << periodUlps
                            << " ulp: ring x " << ring.x0 << ".." << ring.x1 << " y " << ring.y0 << ".." << ring.y1
                            << ", box x " << box.x0 << ".." << box.x1 << " y " << box.y0 << ".." << box.y1;
      }
    }
  }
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

// The pixel box and the sure-miss skip keep every pixel of the full march, at scene times
// up to the box's limit, where the shader's float time is far from exact arithmetic, and
// beyond it, where the scene shades every pixel again. Small windows of both shapes over
// the whole range; a large one near the limit, where the box's margin is tested hardest.
TEST_F(Scene1Test, TheShortcutsKeepEveryPixelAtLongSceneTimes) {
  std::vector<float> wholeRange;
  for (float time = 0.37f; time < Scene1::ringPixelsTimeLimit; time *= 3.1f) {
    wholeRange.insert(wholeRange.end(), {time, -time * 1.7f});
  }
  wholeRange.insert(wholeRange.end(), {Scene1::ringPixelsTimeLimit, 1.0e7f, -3.3e9f});
  const float limit = Scene1::ringPixelsTimeLimit;
  const std::vector<float> nearTheLimit = {limit * 0.999f, -limit * 0.871f, limit * 0.613f, limit * 0.407f};
  struct Window {
    int w, h;
    const std::vector<float>& times;
  };

  Scene1 scene;
  struct PlainPathReset {
    ~PlainPathReset() { choosePlainPathForTests(false); }
  } reset;
  for (const Window& window : {Window{320, 180, wholeRange}, Window{150, 270, wholeRange},
                               Window{1280, 720, nearTheLimit}}) {
    const int w = window.w, h = window.h;
    demo.resolution = {static_cast<float>(w), static_cast<float>(h)};
    RenderTarget target;
    target.create(w, h);
    auto draw = [&](bool plain) {
      choosePlainPathForTests(plain);
      target.bind();
      scene.render();
      std::vector<float> pixels = readPixels(0, 0, w, h);
      target.unbind();
      return pixels;
    };
    for (const float time : window.times) {
      scene.sceneTime = time;
      const std::vector<float> plain = draw(true);
      int ring = 0;
      for (std::size_t i = 2; i < plain.size(); i += 4) ring += plain[i] > 0.2f ? 1 : 0;
      EXPECT_GT(ring, w / 2) << "the ring is on screen at " << time << " in " << w << "x" << h;
      EXPECT_TRUE(draw(false) == plain) << "the shortcuts change the picture at " << time << " in " << w << "x" << h;
    }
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
