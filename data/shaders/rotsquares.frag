#version 420
// A thin square ring, ray-marched, that flips half a turn about the vertical axis in the
// first half of every bar and about the horizontal axis in the second half.
uniform float iGlobalTime;
uniform vec2 iResolution;
uniform float bpm;
// 1: rays that can be seen to miss the ring skip the march; 0: every ray marches.
uniform int skipSureMisses;
layout(location = 0) out vec4 fragColor;

const int maxSteps = 128;
const float far = 3.0;
const float hitTolerance = 0.001;
const float pi = 3.14159265359;
const vec4 objectColor = vec4(0.6, 0.1, 1.0, 1.0);
const vec4 fogColor = vec4(0.0, 0.0, 0.0, 1.0);
// Sure misses. The ring's distance is never below the outer box's exact distance, nor
// below the depth of a point inside the hole's box. So a hit needs a point of the ray
// within the hit tolerance of the outer box and not deeper than the tolerance inside the
// hole's box. A ray that crosses the outer box grown by this margin (tolerance plus room
// for rounding) nowhere, or only within the hole's box shrunk by it, cannot hit.
const float sureMissMargin = 0.002;
const float nearlyParallel = 0.0001;

// The stretch of the line o + t * d inside the box |p| <= b: (enter, leave); enter > leave
// when the line passes it by.
vec2 crossing(vec3 o, vec3 d, vec3 b) {
  vec3 t0 = (-b - o) / d;
  vec3 t1 = (b - o) / d;
  vec3 near = min(t0, t1);
  vec3 away = max(t0, t1);
  return vec2(max(max(near.x, near.y), near.z), min(min(away.x, away.y), away.z));
}

bool isSureMiss(vec3 o, vec3 d) {
  // A ray nearly parallel to a face simply marches.
  if (any(lessThan(abs(d), vec3(nearlyParallel)))) return false;
  vec2 span = crossing(o, d, vec3(0.2, 0.2, 0.03) + sureMissMargin);
  if (span.x > span.y) return true;
  // The hole's box reaches beyond the grown outer box in depth (0.04 against 0.032), so
  // only the sides matter; inside a box the farthest points of a straight stretch are its ends.
  vec2 enter = abs((o + span.x * d).xy);
  vec2 leave = abs((o + span.y * d).xy);
  return max(max(enter.x, enter.y), max(leave.x, leave.y)) < 0.19 - sureMissMargin;
}

float box(vec3 p, vec3 b) {
  vec3 d = abs(p) - b;
  return min(max(d.x, max(d.y, d.z)), 0.0) + length(max(d, 0.0));
}

// A slab with a square hole and its middle layer cut away: two thin rings.
float ring(vec3 p) {
  return max(-box(p, vec3(0.21, 0.21, 0.029)), max(-box(p, vec3(0.19, 0.19, 0.04)), box(p, vec3(0.2, 0.2, 0.03))));
}

void main() {
  float beatTime = 60.0 / bpm;
  float periodTime = 4.0 * beatTime;
  vec2 uv = (gl_FragCoord.xy / iResolution - vec2(0.5)) * vec2(iResolution.x / iResolution.y, 1.0);
  vec3 ro = vec3(0.18 * sin(iGlobalTime / (4.0 * beatTime)), 0.0, 1.0);
  vec3 rd = normalize(vec3(uv, 0.0) - ro);
  float t = mod(iGlobalTime, periodTime) / (periodTime / 2.0);

  // The flip is the same at every step: rotate the ray once instead of every point.
  mat3 flip;
  if (t > 1.0) {
    float angle = -t * pi;
    float co = cos(angle), si = sin(angle);
    flip = mat3(1.0, 0.0, 0.0, 0.0, co, si, 0.0, -si, co);
  } else {
    float angle = t * pi;
    float co = cos(angle), si = sin(angle);
    flip = mat3(co, 0.0, -si, 0.0, 1.0, 0.0, si, 0.0, co);
  }
  vec3 origin = flip * ro;
  vec3 direction = flip * rd;

  float depth = 0.0;
  float result = far;
  bool sureMiss = skipSureMisses == 1 && isSureMiss(origin, direction);
  for (int i = 0; i < maxSteps && !sureMiss; ++i) {
    float dist = ring(origin + depth * direction);
    if (dist < hitTolerance) {
      result = depth;
      break;
    }
    depth += dist;
    // Past the far value the ray has left the ring behind and can only miss.
    if (depth > far) break;
  }
  fragColor = mix(objectColor, fogColor, result / far);
}
