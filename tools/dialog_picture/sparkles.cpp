// Stars are mostly faint single points; a few bright ones get a small cross of light.
#include "sparkles.h"

#include <algorithm>
#include <cmath>

float Random::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits of the mixed value and divides by 2^24, so results step by 2^-24 through
  // [0, 1) and never reach 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void drawDot(Canvas& canvas, Point centre, float radius, Rgb light) {
  // Three radii reach past where the falloff matters: at 3 radii it is exp(-4.5), about 0.011. A
  // radius of 0.45 gives reach ceil(1.35) = 2, a 5 x 5 block.
  const int reach = static_cast<int>(std::ceil(radius * 3));
  for (int y = int(centre.y) - reach; y <= int(centre.y) + reach; ++y) {
    for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; ++x) {
      const float dx = x + 0.5f - centre.x, dy = y + 0.5f - centre.y;
      const float falloff = std::exp(-(dx * dx + dy * dy) / (2 * radius * radius));
      if (falloff > 0.003f) canvas.add(x, y, light * falloff);
    }
  }
}

void drawStarfield(Canvas& canvas, Random& random, int count, float fadeStart, float fadeEnd) {
  for (int i = 0; i < count; ++i) {
    const Point p{random.between(0, fadeEnd), random.between(0, float(canvas.height()))};
    // Full strength up to fadeStart, then falling linearly to nothing at fadeEnd: with 200 and
    // 400, a star at x 300 gets 0.5.
    const float fade = std::clamp((fadeEnd - p.x) / (fadeEnd - fadeStart), 0.0f, 1.0f);
    const float size = random.next();
    const float warmth = random.next();
    const Rgb tint{0.75f + 0.25f * warmth, 0.8f, 1.0f - 0.2f * warmth};
    // Cubing keeps most stars faint: size 0.5 adds only 0.11 to the 0.15 floor.
    const float brightness = (0.15f + 0.9f * size * size * size) * fade;
    drawDot(canvas, p, 0.45f + 0.5f * size * size, tint * brightness);
    if (size > 0.93f) {
      // A faint cross on the brightest few.
      for (int k = 2; k <= 6; ++k) {
        const float glint = brightness * 0.35f / float(k);
        for (Point q : {Point{p.x + k, p.y}, Point{p.x - k, p.y}, Point{p.x, p.y + k}, Point{p.x, p.y - k}}) {
          canvas.add(int(q.x), int(q.y), tint * glint);
        }
      }
    }
  }
}
