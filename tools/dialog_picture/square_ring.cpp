// Sphere tracing of two thin square rings (a 0.4 x 0.4 slab with its hole and its middle
// layer cut away), shaded by depth as the scene does.
#include "square_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Vec3 {
  float x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float box(Vec3 p, Vec3 b) {
  const Vec3 d{std::abs(p.x) - b.x, std::abs(p.y) - b.y, std::abs(p.z) - b.z};
  const float inside = std::min(std::max({d.x, d.y, d.z}), 0.0f);
  return inside + length({std::max(d.x, 0.0f), std::max(d.y, 0.0f), std::max(d.z, 0.0f)});
}

float frameDistance(Vec3 p) {
  return std::max(-box(p, {0.21f, 0.21f, 0.029f}), std::max(-box(p, {0.19f, 0.19f, 0.04f}), box(p, {0.2f, 0.2f, 0.03f})));
}

const Rgb objectColour{0.6f, 0.1f, 1.0f};
constexpr float farDepth = 3.0f;

// Depth of the first hit, farDepth when the ray misses.
float march(Vec3 origin, Vec3 direction, float cy, float sy, float cx, float sx) {
  float depth = 0.0f;
  for (int step = 0; step < 128 && depth < farDepth; ++step) {
    Vec3 p = origin + direction * depth;
    // About Y, then about X.
    p = {cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z};
    p = {p.x, cx * p.y - sx * p.z, sx * p.y + cx * p.z};
    const float d = frameDistance(p);
    if (d < 0.001f) return depth;
    depth += d;
  }
  return farDepth;
}

}  // namespace

void drawSquareRing(Canvas& canvas, const RingView& view) {
  constexpr int samples = 4;
  const float angleY = view.turnY * std::numbers::pi_v<float>;
  const float angleX = -view.turnX * std::numbers::pi_v<float>;
  const float cy = std::cos(angleY), sy = std::sin(angleY);
  const float cx = std::cos(angleX), sx = std::sin(angleX);
  const Vec3 origin{view.cameraX, 0.0f, 1.0f};
  // The frame never leaves a 0.8-unit square around its centre on screen.
  const int reach = static_cast<int>(0.45f * view.pixelsPerUnit);
  for (int y = std::max(0, int(view.centre.y) - reach); y < std::min(canvas.height(), int(view.centre.y) + reach); ++y) {
    for (int x = std::max(0, int(view.centre.x) - reach); x < std::min(canvas.width(), int(view.centre.x) + reach); ++x) {
      float surface = 0.0f;
      for (int sj = 0; sj < samples; ++sj) {
        for (int si = 0; si < samples; ++si) {
          const float u = (x + (si + 0.5f) / samples - view.centre.x) / view.pixelsPerUnit;
          const float v = -(y + (sj + 0.5f) / samples - view.centre.y) / view.pixelsPerUnit;
          const Vec3 towards{u - origin.x, v - origin.y, -origin.z};
          const Vec3 direction = towards * (1.0f / length(towards));
          surface += 1.0f - march(origin, direction, cy, sy, cx, sx) / farDepth;
        }
      }
      canvas.add(x, y, objectColour * (view.brightness * 1.5f * surface / (samples * samples)));
    }
  }
}
