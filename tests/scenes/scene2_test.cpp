#include "scenes/scene2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "gfx/plain_path.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

using Drop = Scene2::Drop;
using Star = Scene2::Star;
using Particle = Scene2::Particle;

constexpr float sentinel = -12345.0f;
constexpr int padRecords = 80;  // beyond any surplus invocation of the last work group

// Replaces `buffer` with one that holds the same records followed by padRecords records of
// sentinel floats, so that a write past the records shows.
void padWithSentinels(std::unique_ptr<StorageBuffer>& buffer, int recordBytes) {
  const int records = buffer->size / recordBytes;
  auto padded = std::make_unique<StorageBuffer>((records + padRecords) * recordBytes, GL_DYNAMIC_COPY);
  buffer->readBack();
  std::memcpy(padded->copy.data(), buffer->copy.data(), buffer->copy.size());
  auto* pad = reinterpret_cast<float*>(padded->copy.data() + buffer->copy.size());
  std::fill(pad, pad + padRecords * recordBytes / 4, sentinel);
  padded->fill();
  buffer = std::move(padded);
}

bool sentinelsIntact(StorageBuffer& buffer, int records, int recordBytes) {
  buffer.readBack();
  const auto* pad = reinterpret_cast<const float*>(buffer.copy.data() + static_cast<size_t>(records) * recordBytes);
  return std::all_of(pad, pad + padRecords * recordBytes / 4, [](float f) { return f == sentinel; });
}

template <typename T>
std::vector<T> records(StorageBuffer& buffer, int count) {
  glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
  buffer.readBack();
  return std::vector<T>(buffer.as<T>(), buffer.as<T>() + count);
}

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// What the particle pass makes of a particle at position p: its light, size and colour,
// computed on the CPU as the scene describes it. `margin` is how far the light gate's
// product lies from its threshold, relative to it (tiny margins may round either way).
struct Lighting {
  float size;
  Vec4 colour;
  float margin;
};
Lighting lightingAt(const Scene2& scene, Vec2 p, const std::vector<Drop>& drops, const std::vector<Star>& stars) {
  const float aspect = demo.resolution.x / demo.resolution.y;
  const Vec2 uv{(p.x / aspect * 0.5f + 0.5f) * aspect, (p.y * 0.5f + 0.5f)};
  double dropV = 0;
  for (const Drop& d : drops) {
    const double dist = std::hypot(uv.x - d.pos.x, uv.y - d.pos.y);
    dropV = std::max(dropV, dist == 0 ? 100000.0 : 1.5 / dist);
  }
  const double dx = std::fabs(uv.x - scene.scanline.x);
  const double dy = std::fabs(uv.y - scene.scanline.y);
  double scanlineV = std::max(dx == 0 ? 10000.0 : scene.scanlineWidth / dx, dy == 0 ? 10000.0 : scene.scanlineWidth / dy);
  double starV = 0;
  for (const Star& s : stars) {
    const double dist = std::hypot(uv.x - (s.pos.x + s.rnd.x), uv.y - (s.pos.y + s.rnd.y));
    starV = dist == 0 ? starV + std::max(starV, 100000.0) : std::max(starV, 2.0 / dist);
  }
  const double product = (dropV + scanlineV) * starV;
  Lighting result{};
  result.margin = static_cast<float>(std::fabs(product - 10000.0) / 10000.0);
  if (product < 10000.0) dropV = scanlineV = starV = 0;
  const double moving = dropV + scanlineV;
  const double v = moving + starV;
  const float pixels = demo.resolution.x * demo.resolution.y;
  result.size = 0.05f + std::max(6.0f / (1280.0f * 720.0f) * pixels, 2.0f) * smoothstep(0, 1000, static_cast<float>(v));
  result.colour = {0, 0, 0, 1};
  if (v > 0) {
    auto mix = [](const Vec4& a, const Vec4& b, double s) {
      return Vec4{static_cast<float>(a.x + (b.x - a.x) * s), static_cast<float>(a.y + (b.y - a.y) * s),
                  static_cast<float>(a.z + (b.z - a.z) * s), static_cast<float>(a.w + (b.w - a.w) * s)};
    };
    Vec4 c = mix(scene.dropColor, scene.scanlineColor, scanlineV / moving);
    c = mix(scene.logo.color, c, moving / v);
    result.colour = {std::max(c.x, 0.0f), std::max(c.y, 0.0f), std::max(c.z, 0.0f), std::max(c.w, 1.0f)};
  }
  return result;
}

class Scene2Test : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    useMemoryTracks();
    crtSeed(1);
    demo.clock.deltaTime = 1.0f / 60.0f;
    demo.clock.timeSpeed = 1.0f;
  }
  void TearDown() override {
    destroyTrackDevice();
    GlTest::TearDown();
  }
};

}  // namespace

TEST(Scene2Values, ScanlineCrossesTheScreen) {
  const struct {
    float time, aspect;
    Vec2 at;
  } cases[] = {{0, 1.7777778f, {0, 1}},
               {2.5f, 1920.0f / 1080.0f, {0.7222222f, 0.5f}},
               {0.25f, 4.0f / 3.0f, {0.25f, 0.75f}},
               {1.0f, 1.0f, {0, 1}},
               {3.5f, 1.0f, {0.5f, 0.5f}}};
  for (const auto& c : cases) {
    const Vec2 s = Scene2::scanlineAt(c.time, c.aspect);
    EXPECT_NEAR(s.x, c.at.x, 1e-6f) << c.time;
    EXPECT_NEAR(s.y, c.at.y, 1e-6f) << c.time;
  }
}

TEST(Scene2Values, OneParticlePerFifteenPixels) {
  EXPECT_EQ(Scene2::particleCountFor(1280, 720), 61440);
  EXPECT_EQ(Scene2::particleCountFor(1920, 1080), 138240);
  EXPECT_EQ(Scene2::particleCountFor(800, 600), 32000);
  EXPECT_EQ(Scene2::particleCountFor(64, 48), 204) << "the integer part";
  EXPECT_EQ(Scene2::particleCountFor(320, 180), 3840);
}

TEST_F(Scene2Test, BuildsFromTheLogoAndTheRandomGenerator) {
  Scene2 scene;
  ASSERT_EQ(scene.particleCount, 204);
  ASSERT_EQ(scene.starCount, scene.logo.parts[0].count);
  const float aspect = demo.resolution.x / demo.resolution.y;
  // Stars sit on the logo's points, moved into screen units.
  const std::vector<Star> stars = records<Star>(*scene.stars, scene.starCount);
  for (int i : {0, 1, scene.starCount - 1}) {
    EXPECT_FLOAT_EQ(stars[i].pos.x, scene.logo.points[i].x + aspect * 0.5f);
    EXPECT_FLOAT_EQ(stars[i].pos.y, scene.logo.points[i].y + 0.5f);
    EXPECT_EQ(stars[i].rnd.x, 0.0f);
  }
  // The random numbers are drawn as drops, then positions (x before y), then lifetimes.
  crtSeed(1);
  const std::vector<Drop> drops = records<Drop>(*scene.drops, scene.dropCount);
  for (const Drop& d : drops) {
    EXPECT_FLOAT_EQ(d.dropTime, static_cast<float>((crtRand() % 1000) / 1000.0 * 3.0));
    EXPECT_EQ(d.pos.x, -0.5f);
  }
  const std::vector<Vec2> positions = records<Vec2>(*scene.particlePositions, scene.particleCount);
  for (const Vec2& p : positions) {
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(((crtRand() % 2000) / 2000.0 - 0.5) * 2.0 * aspect));
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(((crtRand() % 2000) / 2000.0 - 0.5) * 2.0));
  }
  const std::vector<Particle> particles = records<Particle>(*scene.particles, scene.particleCount);
  for (const Particle& p : particles) {
    EXPECT_FLOAT_EQ(p.lifetime, static_cast<float>((crtRand() % 100) * 5.5 / 100.0));
    EXPECT_EQ(p.size, 0.0f);
  }
}

TEST_F(Scene2Test, OneTickProcessesEveryRecordExactlyOnce) {
  Scene2 scene;
  const int particleCount = scene.particleCount;
  // Offsets the star pass must clear (the logo is scattered on this tick).
  for (int i = 0; i < scene.starCount; ++i) scene.stars->as<Star>()[i].rnd = {0.5f, 0.25f};
  scene.stars->fill();
  // Two drops quick enough to fall through in one tick.
  scene.drops->as<Drop>()[3].dropTime = 0.001f;
  scene.drops->as<Drop>()[49].dropTime = 0.0f;
  scene.drops->fill();
  padWithSentinels(scene.drops, 16);
  padWithSentinels(scene.stars, 16);
  padWithSentinels(scene.particles, 32);
  padWithSentinels(scene.particlePositions, 8);
  const std::vector<Drop> dropsBefore = records<Drop>(*scene.drops, scene.dropCount);
  const std::vector<Particle> before = records<Particle>(*scene.particles, particleCount);
  demo.clock.demoTime = 1.0f;

  scene.update();
  EXPECT_EQ(scene.randomize, 1);
  const float t = scene.sceneTime;
  EXPECT_FLOAT_EQ(t, 1.0f / 60.0f);

  const float aspect = demo.resolution.x / demo.resolution.y;
  const std::vector<Drop> drops = records<Drop>(*scene.drops, scene.dropCount);
  int respawnedDrops = 0;
  for (int i = 0; i < scene.dropCount; ++i) {
    const float y = 1.0f - (t - dropsBefore[i].startTime) / dropsBefore[i].dropTime;
    if (y >= 0) {
      EXPECT_NEAR(drops[i].pos.y, y, 1e-5f) << i;
      EXPECT_EQ(drops[i].pos.x, -0.5f) << i;
      EXPECT_EQ(drops[i].dropTime, dropsBefore[i].dropTime) << i;
    } else {
      ++respawnedDrops;
      EXPECT_EQ(drops[i].pos.y, 1.0f) << i;
      EXPECT_GE(drops[i].pos.x, 0.0f) << i;
      EXPECT_LE(drops[i].pos.x, aspect) << i;
      EXPECT_FLOAT_EQ(drops[i].startTime, t) << i;
      EXPECT_GE(drops[i].dropTime, 0.6f) << i;
      EXPECT_LE(drops[i].dropTime, 3.0f) << i;
    }
  }
  EXPECT_EQ(respawnedDrops, 2);

  for (const Star& s : records<Star>(*scene.stars, scene.starCount)) {
    ASSERT_EQ(s.rnd.x, 0.0f);
    ASSERT_EQ(s.rnd.y, 0.0f);
  }

  const std::vector<Particle> after = records<Particle>(*scene.particles, particleCount);
  int respawned = 0;
  for (int i = 0; i < particleCount; ++i) {
    const float aged = before[i].lifetime - 1.0f / 60.0f;
    EXPECT_FLOAT_EQ(after[i].color.w, before[i].lifetime / 4.0f) << i;
    if (aged >= 0) {
      EXPECT_FLOAT_EQ(after[i].lifetime, aged) << i;
    } else {
      ++respawned;
      EXPECT_GE(after[i].lifetime, 3.25f) << i;
      EXPECT_LE(after[i].lifetime, 4.75f) << i;
      EXPECT_EQ(after[i].vel.x, 0.0f) << i;
    }
  }
  EXPECT_GT(respawned, 0) << "particles born with no time left respawn";

  EXPECT_TRUE(sentinelsIntact(*scene.drops, scene.dropCount, 16));
  EXPECT_TRUE(sentinelsIntact(*scene.stars, scene.starCount, 16));
  EXPECT_TRUE(sentinelsIntact(*scene.particles, particleCount, 32));
  EXPECT_TRUE(sentinelsIntact(*scene.particlePositions, particleCount, 8));
}

TEST_F(Scene2Test, ParticlesLightUpWhereStarAndMovingLightMeet) {
  setTrackValue("s2_scanlineWidth", 10);
  setTrackValue("s2_scanlineHue", 200);
  Scene2 scene;
  // Every third particle close to a star, at distances that straddle the light gate; every
  // third just beside the vertical scanline, where far stars open the gate too; a few far
  // off the screen; the rest where the generator put them.
  const float aspect = demo.resolution.x / demo.resolution.y;
  const Vec2 scanline = Scene2::scanlineAt(1.0f / 60.0f, aspect);
  const Star* stars = scene.stars->as<Star>();
  Vec2* positions = scene.particlePositions->as<Vec2>();
  auto fromScreen = [&](Vec2 uv) { return Vec2{(uv.x - 0.5f * aspect) * 2.0f, (uv.y - 0.5f) * 2.0f}; };
  for (int i = 0; i < scene.particleCount; ++i) {
    const auto k = static_cast<float>(i % 40);
    if (i % 3 == 0) {
      const Star& s = stars[(i * 37) % scene.starCount];
      positions[i] = fromScreen({s.pos.x + 2e-5f + 1e-4f * k, s.pos.y});
    } else if (i % 3 == 1) {
      positions[i] = fromScreen({scanline.x + 1e-5f * (1 + k), 0.025f * k});
    } else if (i % 20 == 2) {
      positions[i] = fromScreen({-0.5f - 0.05f * k, 1.5f - 0.1f * k});
    }
  }
  scene.particlePositions->fill();
  const std::vector<Vec2> p = records<Vec2>(*scene.particlePositions, scene.particleCount);

  scene.update();
  EXPECT_NEAR(scene.scanlineColor.y, 0.6666667f, 1e-6f) << "hue 200";
  const std::vector<Drop> drops = records<Drop>(*scene.drops, scene.dropCount);
  const std::vector<Star> starsNow = records<Star>(*scene.stars, scene.starCount);
  const std::vector<Particle> after = records<Particle>(*scene.particles, scene.particleCount);
  int lit = 0, dark = 0;
  for (int i = 0; i < scene.particleCount; ++i) {
    const Lighting expected = lightingAt(scene, p[i], drops, starsNow);
    if (expected.margin < 1e-3f) continue;  // on the gate's edge: either side is right
    EXPECT_NEAR(after[i].size, expected.size, 1e-4f * expected.size) << i;
    EXPECT_NEAR(after[i].color.x, expected.colour.x, 1e-4f) << i;
    EXPECT_NEAR(after[i].color.y, expected.colour.y, 1e-4f) << i;
    EXPECT_NEAR(after[i].color.z, expected.colour.z, 1e-4f) << i;
    (expected.size > 0.05f ? lit : dark)++;
  }
  EXPECT_GT(lit, 60);
  EXPECT_GT(dark, 30);
}

TEST_F(Scene2Test, ParticlesAreDrawnAtTheirPlacesWithTheirSizeAndColour) {
  Scene2 scene;
  scene.logo.color = {0, 0, 0, 0};  // no logo lines in the way
  const float aspect = demo.resolution.x / demo.resolution.y;
  for (int i = 0; i < scene.particleCount; ++i) {
    scene.particlePositions->as<Vec2>()[i] = {-5, -5};  // off screen
    scene.particles->as<Particle>()[i] = {{0, 0, 0, 1}, {0, 0}, 1, 1};
  }
  // One big green particle with its centre on pixel (40, 12).
  scene.particlePositions->as<Vec2>()[7] = {(40.0f / windowWidth * 2 - 1) * aspect, 12.0f / windowHeight * 2 - 1};
  scene.particles->as<Particle>()[7] = {{0, 1, 0, 1}, {0, 0}, 1, 6};
  scene.particlePositions->fill();
  scene.particles->fill();

  DrawTarget picture(windowWidth, windowHeight);
  const std::vector<float> pixels = picture.draw([&] { scene.render(); });
  const Vec4 inside = pixelAt(pixels, windowWidth, 40, 12);
  const Vec4 edge = pixelAt(pixels, windowWidth, 42, 14);
  const Vec4 outside = pixelAt(pixels, windowWidth, 45, 12);
  EXPECT_NEAR(inside.y, 1.0f, 1e-3f);
  EXPECT_NEAR(edge.y, 1.0f, 1e-3f);
  EXPECT_EQ(outside.y, 0.0f);
}

TEST_F(Scene2Test, TheGateOpensExactlyWhereStarAndMovingLightReachTheThreshold) {
  setTrackValue("s2_scanlineWidth", 10);
  Scene2 scene;
  scene.update();
  // The lights of the next tick: drops fall on (none is due to respawn), the scanline moves.
  const float t = scene.sceneTime + 1.0f / 60.0f;
  std::vector<Drop> drops = records<Drop>(*scene.drops, scene.dropCount);
  for (Drop& d : drops) d.pos.y = 1.0f - (t - d.startTime) / d.dropTime;
  const float aspect = demo.resolution.x / demo.resolution.y;
  const Vec2 scanline = Scene2::scanlineAt(t, aspect);
  auto movingLight = [&](Vec2 uv) {
    double v = 0;
    for (const Drop& d : drops) v = std::max(v, 1.5 / std::hypot(uv.x - d.pos.x, uv.y - d.pos.y));
    return v + 10.0 / std::min(std::fabs(uv.x - scanline.x), std::fabs(uv.y - scanline.y));
  };

  // Particles beside stars at fractions of the distance where the gate opens.
  const std::vector<Star> stars = records<Star>(*scene.stars, scene.starCount);
  const float fractions[] = {0.5f, 0.8f, 0.95f, 0.99f, 1.01f, 1.05f, 1.2f, 2.0f};
  Vec2* positions = scene.particlePositions->as<Vec2>();
  std::vector<float> fractionOf(scene.particleCount, 0);
  for (int i = 0; i < scene.particleCount; ++i) {
    const Vec2 s = stars[(i * 53) % scene.starCount].pos;
    fractionOf[i] = fractions[i % 8];
    const double reach = movingLight(s) / 5000.0;
    const Vec2 uv{static_cast<float>(s.x + fractionOf[i] * reach), s.y};
    positions[i] = {(uv.x - 0.5f * aspect) * 2.0f, (uv.y - 0.5f) * 2.0f};
  }
  scene.particlePositions->fill();
  const std::vector<Vec2> p = records<Vec2>(*scene.particlePositions, scene.particleCount);

  scene.update();
  ASSERT_EQ(scene.scanline.x, scanline.x);
  const std::vector<Drop> dropsNow = records<Drop>(*scene.drops, scene.dropCount);
  const std::vector<Particle> after = records<Particle>(*scene.particles, scene.particleCount);
  int litJustInside = 0, darkJustOutside = 0;
  for (int i = 0; i < scene.particleCount; ++i) {
    const Lighting expected = lightingAt(scene, p[i], dropsNow, stars);
    if (expected.margin < 1e-3f) continue;
    EXPECT_NEAR(after[i].size, expected.size, 1e-4f * expected.size) << i << " at " << fractionOf[i];
    if (fractionOf[i] == 0.99f && expected.size > 0.05f) ++litJustInside;
    if (fractionOf[i] == 1.01f && expected.size == 0.05f) ++darkJustOutside;
  }
  EXPECT_GT(litJustInside, 5) << "a nearer star elsewhere may light some; most are lit by their own";
  EXPECT_GT(darkJustOutside, 5);
}

// A resize lays the particles and the stars out again for the new shape: as many particles
// as the new size has, placed as a scene built at that size places them (Scene2 draws
// first, so from the same numbers), and the stars where the logo is drawn at that shape.
TEST_F(Scene2Test, AResizeLaysOutParticlesAndStarsForTheNewShape) {
  Scene2 scene;
  for (int tick = 0; tick < 5; ++tick) scene.update();
  const std::uint32_t generatorBefore = crtState();
  const struct {
    int width, height;
  } sizes[] = {{96, 32}, {20, 60}};
  for (const auto& size : sizes) {
    demo.resolution = {static_cast<float>(size.width), static_cast<float>(size.height)};
    scene.fitToWindow();
    EXPECT_EQ(crtState(), generatorBefore) << "a refit leaves every later draw as it was";
    ASSERT_EQ(scene.particleCount, Scene2::particleCountFor(size.width, size.height));

    crtSeed(1);
    Scene2 builtAtThisSize;
    crtSeed(generatorBefore);
    ASSERT_EQ(builtAtThisSize.particleCount, scene.particleCount);
    const auto places = [](StorageBuffer& buffer, int count) {
      std::vector<float> result;
      for (const Vec2& p : records<Vec2>(buffer, count)) result.insert(result.end(), {p.x, p.y});
      return result;
    };
    EXPECT_EQ(places(*scene.particlePositions, scene.particleCount),
              places(*builtAtThisSize.particlePositions, scene.particleCount));
    const auto lifetimes = [](StorageBuffer& buffer, int count) {
      std::vector<float> result;
      for (const Particle& p : records<Particle>(buffer, count)) result.push_back(p.lifetime);
      return result;
    };
    EXPECT_EQ(lifetimes(*scene.particles, scene.particleCount),
              lifetimes(*builtAtThisSize.particles, scene.particleCount));
    const auto starPlaces = [](StorageBuffer& buffer, int count) {
      std::vector<float> result;
      for (const Star& s : records<Star>(buffer, count)) result.insert(result.end(), {s.pos.x, s.pos.y, s.rnd.x, s.rnd.y});
      return result;
    };
    EXPECT_EQ(starPlaces(*scene.stars, scene.starCount), starPlaces(*builtAtThisSize.stars, scene.starCount));
    EXPECT_EQ(scene.starGrid.dimensions.x, builtAtThisSize.starGrid.dimensions.x);

    // The particles cover the new width: x within ±aspect, reaching out near both sides.
    const float aspect = demo.resolution.x / demo.resolution.y;
    float widest = 0;
    for (const Vec2& p : records<Vec2>(*scene.particlePositions, scene.particleCount)) {
      ASSERT_LE(std::fabs(p.x), aspect);
      widest = std::max(widest, std::fabs(p.x));
    }
    EXPECT_GT(widest, aspect * 0.9f) << size.width << "x" << size.height;
    scene.update();  // and it goes on with the new buffers
  }
  demo.resolution = {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
}

// The faster particle pass (the near cells, the nearest drop among its drop cell's, and
// the rings for what they alone decide) leaves every particle as the rings' pass of the
// plain path does, bit for bit, tick after tick: lit and dark ones, ones beside the
// scanline, off the screen, exactly on a star and exactly on a drop; with drops far off
// the screen, falling through and starting again, and one that is not a number; and after
// a resize and a new logo, which leave the particles to the rings until the star pass puts
// the stars back on the logo's points.
TEST_F(Scene2Test, TheFasterParticlePassMatchesTheRingsBitForBit) {
  setTrackValue("s2_scanlineWidth", 10);
  setTrackValue("s2_scanlineHue", 200);
  demo.resolution = {320, 180};
  const float aspect = demo.resolution.x / demo.resolution.y;
  std::vector<std::uint8_t> results[2][5];
  int leftToTheRings = 0;
  for (const bool plain : {true, false}) {
    choosePlainPathForTests(plain);
    crtSeed(1);
    demo.clock = DemoClock{};
    demo.clock.deltaTime = 1.0f / 60.0f;
    Scene2 scene;
    // Some particles far off the screen, some exactly on a star (where the float
    // arithmetic puts them on it), the rest where the generator put them.
    Vec2* positions = scene.particlePositions->as<Vec2>();
    const Star* stars = scene.stars->as<Star>();
    int onAStar = 0;
    for (int i = 0; i < scene.particleCount; i += 97) {
      const Vec2 s = stars[(i * 31) % scene.starCount].pos;
      const Vec2 p{(s.x - 0.5f * aspect) * 2.0f, (s.y - 0.5f) * 2.0f};
      const Vec2 uv{((p.x / aspect) * 0.5f + 0.5f) * aspect, p.y * 0.5f + 0.5f};
      if (uv.x == s.x && uv.y == s.y) {
        positions[i] = p;
        ++onAStar;
      }
      positions[i + 50] = {-3.0f - 0.01f * static_cast<float>(i % 7), 0.3f};
    }
    ASSERT_GT(onAStar, 3) << "the test needs particles exactly on stars";
    // Drops that stay put (a fall time no tick moves them by): five exactly on particles,
    // at the top of the screen, where the particles stay for a tick before they drift;
    // two far off the screen. The rest fall and start again at random places.
    Drop* drops = scene.drops->as<Drop>();
    for (int d = 0; d < 5; ++d) {
      const int i = 13 + 211 * d;
      positions[i] = {-0.8f + 0.4f * static_cast<float>(d), 1.0f};
      const Vec2 uv{((positions[i].x / aspect) * 0.5f + 0.5f) * aspect, positions[i].y * 0.5f + 0.5f};
      drops[d] = {0.0f, 1e30f, uv};
    }
    drops[5] = {0.0f, 1e30f, {-4.0f, 0.5f}};
    drops[6] = {0.0f, 1e30f, {aspect + 3.0f, -2.0f}};
    scene.drops->fill();
    scene.particlePositions->fill();
    int ticksOnTheRingsAfterTheResize = 0;
    int respawnedDrops = 0;
    for (int tick = 0; tick < 300; ++tick) {
      if (tick == 120 || tick == 125) {
        // A drop that is not a number for five ticks, then one falling from the middle.
        glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
        scene.drops->readBack();
        scene.drops->as<Drop>()[7] = tick == 120 ? Drop{0.0f, std::nanf(""), {0.5f, 0.5f}}
                                                  : Drop{scene.sceneTime, 2.0f, {0.7f, 0.5f}};
        scene.drops->fill();
      }
      if (tick == 200) {
        // A resize, and the logo taken again as a reload takes it: with the offsets of its
        // shimmer, which the star pass clears at the logo's next scatter.
        demo.resolution = {256, 160};
        scene.fitToWindow();
        scene.logo.onReload();
        ASSERT_FALSE(scene.stepsOverNearCells());
      }
      demo.clock.demoTime += demo.clock.deltaTime;
      const std::vector<Drop> dropsBefore = plain ? std::vector<Drop>{} : records<Drop>(*scene.drops, scene.dropCount);
      scene.update();
      if (!plain) {
        const std::vector<Drop> dropsNow = records<Drop>(*scene.drops, scene.dropCount);
        for (int d = 0; d < scene.dropCount; ++d) respawnedDrops += dropsNow[d].startTime != dropsBefore[d].startTime;
      }
      if (tick < 200) {
        ASSERT_EQ(scene.stepsOverNearCells(), !plain);
      } else if (!scene.stepsOverNearCells()) {
        ++ticksOnTheRingsAfterTheResize;
      }
      if (!plain) {
        scene.leftParticles->readBack();
        leftToTheRings += static_cast<int>(reinterpret_cast<const std::uint32_t*>(scene.leftParticles->copy.data())[3]);
      }
      const int checkpoint = tick == 0 ? 0 : tick == 10 ? 1 : tick == 122 ? 2 : tick == 199 ? 3 : tick == 299 ? 4 : -1;
      if (checkpoint < 0) continue;
      glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
      scene.particles->readBack();
      scene.particlePositions->readBack();
      std::vector<std::uint8_t>& bytes = results[plain ? 0 : 1][checkpoint];
      bytes = scene.particles->copy;
      bytes.insert(bytes.end(), scene.particlePositions->copy.begin(), scene.particlePositions->copy.end());
    }
    if (!plain) {
      EXPECT_LT(ticksOnTheRingsAfterTheResize, 40) << "the faster pass takes over again";
      EXPECT_GT(respawnedDrops, 40) << "drops fall through and start again";
    }
    demo.resolution = {320, 180};
  }
  choosePlainPathForTests(false);
  for (int checkpoint = 0; checkpoint < 5; ++checkpoint) {
    EXPECT_TRUE(results[1][checkpoint] == results[0][checkpoint]) << "checkpoint " << checkpoint;
  }
  EXPECT_GT(leftToTheRings, 150) << "particles off the near cells and on stars are left to the rings";
  int lit = 0;
  for (size_t i = 0; i + 32 <= results[0][4].size() / 40 * 32; i += 32) {
    float size = 0;
    std::memcpy(&size, results[0][4].data() + i + 28, 4);
    lit += size > 0.05f ? 1 : 0;
  }
  EXPECT_GT(lit, 20) << "some particles are lit";
  demo.resolution = {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
}

// Each drop cell lists the drop nearest to every point of it (by the squared distance as
// the particle pass computes it), and few others; a drop that is not a number marks every
// cell. Drops in a tight cluster, on cell corners, far off the screen and one pair at the
// same place make the nearest one hard to tell.
TEST_F(Scene2Test, EveryDropCellListsTheDropNearestToEachOfItsPoints) {
  demo.resolution = {320, 180};
  Scene2 scene;
  const Vec2 o = scene.dropCellsOrigin;
  const float size = Scene2::dropCellSize;
  Drop* drops = scene.drops->as<Drop>();
  for (int d = 0; d < scene.dropCount; ++d) {
    const auto k = static_cast<float>(d);
    Vec2 at{0.03f + 0.035f * k, 0.5f + 0.45f * std::sin(k * 1.7f)};
    if (d < 8) at = {0.8f + 1e-6f * k, 0.4f + 1e-6f * static_cast<float>(d % 3)};  // a cluster
    if (d >= 8 && d < 12) at = {o.x + size * (3 + k), o.y + size * 5};               // on corners
    if (d == 12) at = {-40.0f, 0.5f};
    if (d == 13) at = drops[14].pos = {1.2f, 0.25f};
    if (d != 14) drops[d] = {0.0f, 1e30f, at};  // a fall time that keeps them where they are
  }
  drops[14].startTime = 0.0f;
  drops[14].dropTime = 1e30f;
  scene.drops->fill();
  scene.update();
  ASSERT_TRUE(scene.stepsOverNearCells());
  const std::vector<Drop> now = records<Drop>(*scene.drops, scene.dropCount);
  const int columns = scene.dropCellsDimensions.x;
  const int cellCount = columns * scene.dropCellsDimensions.y;
  const std::vector<std::uint32_t> masks = records<std::uint32_t>(*scene.dropCells, cellCount * 2);

  int listed = 0;
  for (int c = 0; c < cellCount; ++c) {
    const std::uint64_t mask = masks[2 * c] | static_cast<std::uint64_t>(masks[2 * c + 1]) << 32;
    ASSERT_EQ(mask >> 63, 0u) << "no drop is not a number";
    listed += std::popcount(mask);
    const float x0 = o.x + static_cast<float>(c % columns) * size;
    const float y0 = o.y + static_cast<float>(c / columns) * size;
    for (int sy = 0; sy <= 6; ++sy) {
      for (int sx = 0; sx <= 6; ++sx) {
        // Points across the cell, its edges included.
        const Vec2 uv{x0 + size * static_cast<float>(sx) / 6.0f, y0 + size * static_cast<float>(sy) / 6.0f};
        float nearest = 3.0e38f;
        std::uint64_t nearestDrops = 0;
        for (int d = 0; d < scene.dropCount; ++d) {
          const float vx = uv.x - now[d].pos.x;
          const float vy = uv.y - now[d].pos.y;
          const float q = vx * vx + vy * vy;
          if (q < nearest) nearestDrops = 0;
          if (q <= nearest) {
            nearest = q;
            nearestDrops |= std::uint64_t{1} << d;
          }
        }
        // Points on an edge belong to the next cell up or right as the shader finds it.
        const bool inside = (sx < 6 || c % columns == columns - 1) && (sy < 6 || c / columns == scene.dropCellsDimensions.y - 1);
        if (inside) {
          ASSERT_NE(mask & nearestDrops, 0u) << "cell " << c << " point " << sx << "," << sy;
        }
      }
    }
  }
  EXPECT_LT(listed, cellCount * 16) << "a cell lists only the drops that can be nearest in it";

  // A drop that is not a number marks every cell.
  scene.drops->readBack();
  scene.drops->as<Drop>()[20].dropTime = std::nanf("");
  scene.drops->fill();
  scene.update();
  for (const std::uint32_t high : [&] {
         std::vector<std::uint32_t> all = records<std::uint32_t>(*scene.dropCells, cellCount * 2), highs;
         for (int c = 0; c < cellCount; ++c) highs.push_back(all[2 * c + 1]);
         return highs;
       }()) {
    ASSERT_NE(high & 0x80000000u, 0u);
  }
  demo.resolution = {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
}
