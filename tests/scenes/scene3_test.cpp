/*
 * Checks Scene3 against ringCount, a CPU copy of its drawing. The drawing has fifteen rings of
 * growing size that wobble with time, and under bend 1 they stretch between two foci that glide
 * through keyed offsets over an eight-beat cycle. Pixels inside none or all rings are black,
 * otherwise yellow for an even count and blue for an odd one.
 */
#include "scenes/scene3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

struct P {
  float x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P mixP(P a, P b, float s) { return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s}; }
float distanceP(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// Unlike std::fmod, the result takes the sign of y, so glslMod(-1, 8) is 7 where fmod gives -1.
float glslMod(float x, float y) { return x - y * std::floor(x / y); }

// Keys 1 to 7 are focus offsets, some scaled by the ring size r. Any other index, including 0 and
// 8 at the cycle's ends, puts both foci at the centre.
P focusKey(int index, float r) {
  switch (index) {
    case 1: return {0.5f, 0};
    case 2: return {-0.15f * r, 0.15f * r};
    case 3: return {0, -0.5f * r};
    case 4: return {0.5f * r, 0};
    case 5: return {0, 0.5f};
    case 6: return {0.5f * r, 0.25f * r};
    case 7: return {0.25f * r, -0.5f * r};
    default: return {0, 0};
  }
}

struct RingCount {
  int inside;
  float margin;  // smallest distance of the pixel's focal sum from any ring's size
};

// The ring count of the circle drawing at the centre of pixel (px, py), on the CPU.
RingCount ringCount(int px, int py, float w, float h, float time, int bend) {
  const P uv{((px + 0.5f) / w - 0.5f) * (w / h), (py + 0.5f) / h - 0.5f};
  const float step = (1.2f - 0.05f) / 15;
  const float beat = 60.0f / 93.0f;
  // phase runs over [0, 4) in two-beat units, so variant is one of 0 to 7 per beat and s eases
  // toward the next key. Example: at time 0.68 with beat ≈ 0.645, phase ≈ 0.527, variant is 1 and
  // s ≈ 0.008.
  const float phase = glslMod(time, 8 * beat) / (2 * beat);
  const int variant = static_cast<int>(phase / 0.5f);
  const float s = smoothstep(0, 0.5f, glslMod(phase, 0.5f));
  RingCount result{0, 1e9f};
  for (int i = 0; i < 15; ++i) {
    const float r = 0.05f + i * step;
    const P f = bend == 1 ? mixP(focusKey(variant, r), focusKey(variant + 1, r), s) : P{0, 0};
    const float k = smoothstep(0, 1, 1 - i / 15.0f);
    const float a = i + 8 * time;
    const P wobble{0.15f * step * std::sin(a) * k, 0.25f * step * std::cos(a) * k};
    // A point is inside ring i when its distances to the two foci add up to less than r. With f at
    // zero this is a circle of radius r / 2.
    const float sum = distanceP(uv, wobble + f) + distanceP(uv, wobble - f);
    if (sum < r) result.inside++;
    result.margin = std::min(result.margin, std::fabs(sum - r));
  }
  return result;
}

class Scene3Test : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    useMemoryTracks();
  }
  void TearDown() override {
    destroyTrackDevice();
    GlTest::TearDown();
  }
};

}  // namespace

TEST_F(Scene3Test, MatchesTheRingCountOnTheCpu) {
  Scene3 scene;
  DrawTarget picture(windowWidth, windowHeight);
  // Times in different beats of the eight-beat cycle, away from the beat boundaries; bend 2
  // must look like bend 0.
  const float times[] = {0.3f, 1.0f, 2.9f, 4.4f};
  int yellow = 0, blue = 0, black = 0;
  for (int bend : {0, 1, 2}) {
    for (float time : times) {
      scene.sceneTime = time;
      scene.bend = bend;
      const std::vector<float> pixels = picture.draw([&] { scene.render(); });
      for (int y = 0; y < windowHeight; y += 2) {
        for (int x = 0; x < windowWidth; x += 2) {
          const RingCount c = ringCount(x, y, windowWidth, windowHeight, time, bend);
          if (c.margin < 0.002f) continue;  // on a ring's edge: rounding decides
          const float* got = &pixels[(y * windowWidth + x) * 4];
          Vec4 expected{0, 0, 0, 1};
          if (c.inside != 0 && c.inside != 15) expected = c.inside % 2 == 0 ? Vec4{1, 1, 0, 1} : Vec4{0, 0, 1, 1};
          ASSERT_EQ(got[0], expected.x) << x << "," << y << " t=" << time << " bend=" << bend;
          ASSERT_EQ(got[1], expected.y) << x << "," << y << " t=" << time << " bend=" << bend;
          ASSERT_EQ(got[2], expected.z) << x << "," << y << " t=" << time << " bend=" << bend;
          ASSERT_EQ(got[3], 1.0f);
          (expected.x == 1 ? yellow : expected.z == 1 ? blue : black)++;
        }
      }
    }
  }
  // Each colour must appear often, so a picture of one flat colour cannot pass.
  EXPECT_GT(yellow, 100);
  EXPECT_GT(blue, 100);
  EXPECT_GT(black, 100);
}

TEST_F(Scene3Test, BendingPullsTheRingsApartOnTheBreakBeat) {
  Scene3 scene;
  DrawTarget picture(windowWidth, windowHeight);
  // Early in beat 1 the foci are nearly 1.0 apart: only the two rings larger than that remain,
  // so the centre is inside both (yellow) rather than inside all fifteen (black).
  scene.sceneTime = 0.68f;
  for (int bend : {0, 1}) {
    scene.bend = bend;
    const std::vector<float> pixels = picture.drawOver([&] { scene.render(); });
    const Vec4 centre = pixelAt(pixels, windowWidth, windowWidth / 2, windowHeight / 2);
    const RingCount c = ringCount(windowWidth / 2, windowHeight / 2, windowWidth, windowHeight, 0.68f, bend);
    // Without bend, the centre's focal sum is about twice the small wobble, below the smallest
    // size 0.05. Sizes step by 1.15 / 15, so under bend only i = 13 and 14 (about 1.047 and 1.123)
    // exceed the foci distance.
    EXPECT_EQ(c.inside, bend == 1 ? 2 : 15);
    EXPECT_EQ(centre.x, bend == 1 ? 1.0f : 0.0f) << "bend " << bend;
  }
}

TEST_F(Scene3Test, UpdateAdvancesTheClockAndTruncatesTheTrack) {
  Scene3 scene;
  EXPECT_EQ(scene.bend, 0) << "before the first update";
  demo.clock.deltaTime = 1.0f / 60.0f;
  demo.clock.timeSpeed = 2.0f;
  const struct {
    float track;
    int bend;
  } cases[] = {{1.0f, 1}, {1.9f, 1}, {0.99f, 0}, {2.0f, 2}, {-1.5f, -1}, {-0.5f, 0}};
  float expectedTime = 0;
  for (const auto& c : cases) {
    setTrackValue("s3_bend", c.track);
    scene.update();
    expectedTime += 2.0f / 60.0f;
    EXPECT_EQ(scene.bend, c.bend) << c.track;
    EXPECT_FLOAT_EQ(scene.sceneTime, expectedTime);
  }
}
