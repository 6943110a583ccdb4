#version 430
// Moves the falling drops that light up the logo (drop pass), and jitters the logo's
// stars by a random offset when the logo drawing has just been scattered (star pass).
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

struct Drop {
  float startTime;  // scene seconds when the drop began to fall
  float dropTime;   // seconds to fall the whole height
  vec2 pos;         // screen units: x 0..aspect, y 0..1
};
struct Star {
  vec2 pos;
  vec2 rnd;  // offset added to pos
};

layout(std430, binding = 0) buffer DropBuffer { Drop drops[]; };
layout(std430, binding = 1) buffer StarBuffer { Star stars[]; };

uniform float iGlobalTime;
uniform float bassIntegrated;
uniform vec2 iResolution;
uniform int dropstar01;  // 0 drop pass, 1 star pass
uniform int randomize;   // 1 when the logo was scattered this tick
uniform float randomSize = 0.0;
// Records of the pass; the surplus invocations of the last work group write nothing.
uniform int dropCount;
uniform int starCount;

float rand(vec2 q) {
  return fract(sin(dot(q, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
  uint gid = gl_GlobalInvocationID.x;
  float t = iGlobalTime;
  float ratio = iResolution.x / iResolution.y;
  if (dropstar01 == 0) {
    if (gid >= uint(dropCount)) return;
    Drop d = drops[gid];
    d.pos = vec2(d.pos.x, 1.0 - (t + 0.15 * bassIntegrated - d.startTime) / d.dropTime);
    if (d.pos.y < 0.0) {
      // Past the bottom: start again at the top, at a random place and speed. A drop
      // with no fall time is infinitely far down; seeded from there it would never again
      // be a number.
      if (isinf(d.pos.y)) d.pos.y = -1.0;
      d.startTime = t + 0.15 * bassIntegrated;
      d.dropTime = 0.6 + rand(d.pos + vec2(t)) * 2.4;
      d.pos = vec2(rand(d.pos + vec2(float(gid)) + vec2(t)) * ratio, 1.0);
    }
    drops[gid] = d;
  } else if (dropstar01 == 1 && randomize == 1) {
    if (gid >= uint(starCount)) return;
    vec2 r = stars[gid].rnd;
    stars[gid].rnd = randomSize * vec2(rand(r + vec2(float(gid))), rand(r.yx + vec2(float(gid))));
  }
}
