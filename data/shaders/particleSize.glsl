#version 430
// One step of the particle cloud behind the logo. A particle lights up only where the
// light of a logo point (a star) meets moving light (a drop or the scanline cross); lit
// particles grow and take the light's colour. Every particle drifts, bounces back when
// it leaves the light, ages one tick and respawns at a random place when its time is up.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

struct Drop {
  float startTime;
  float dropTime;
  vec2 pos;
};
struct Star {
  vec2 pos;
  vec2 rnd;
};
struct Particle {
  vec4 color;
  vec2 vel;        // screen units per second
  float lifetime;  // seconds left
  float size;      // point size in pixels
};

layout(std430, binding = 0) buffer DropBuffer { Drop drops[]; };
layout(std430, binding = 1) buffer StarBuffer { Star stars[]; };
layout(std430, binding = 2) buffer ParticleBuffer { Particle particles[]; };
layout(std430, binding = 3) buffer ParticlePosBuffer { vec2 particlePositions[]; };

// The stars by place: a grid of cells, each with its stars and a clearance (no star is
// nearer to any point of the cell).
struct StarCell {
  uint first;  // into starOrder
  uint count;
  float clearance;
  float unused;
};
layout(std430, binding = 4) readonly buffer StarCellBuffer { StarCell starCells[]; };
layout(std430, binding = 5) readonly buffer StarOrderBuffer { uint starOrder[]; };
// The particles that the pass over the near cells (particleSizeNearCells.glsl) leaves to
// this one, and the work groups of this pass over them.
layout(std430, binding = 8) readonly buffer LeftBuffer {
  uint leftGroups[3];
  uint leftCount;
  uint leftParticles[];
};

uniform float iGlobalTime;
uniform vec2 iResolution;
uniform vec4 dropColor;
uniform vec4 scanlineColor;
uniform vec4 starColor;
uniform vec2 scanline;
uniform float scanlineWidth;
uniform float maxLifetime = 4.0;
uniform float lifetimeMaxDiff = 1.5;
// Records to read; the surplus invocations of the last work group write nothing.
uniform int dropCount;
uniform int starCount;
uniform int particleCount;
uniform vec2 gridOrigin;  // lower left corner of cell (0, 0), screen units
uniform float cellSize;
uniform ivec2 gridCells;
uniform int fromList;  // 1: invocation i steps leftParticles[i]; 0: particle i

float rand(vec2 q) {
  return fract(sin(dot(q, vec2(12.9898, 78.233))) * 43758.5453);
}

void addStarsOfCell(int x, int y, vec2 uv, inout float starV, inout float nearest) {
  StarCell cell = starCells[y * gridCells.x + x];
  for (uint j = cell.first; j < cell.first + cell.count; ++j) {
    Star s = stars[starOrder[j]];
    float d = distance(uv, s.pos + s.rnd);
    if (d == 0.0) {
      starV += max(starV, 100000.0);
    } else {
      starV = max(starV, 2.0 / d);
    }
    nearest = min(nearest, d);
  }
}

// The light of the nearest star, 2 / distance, when it lies within `reach`; otherwise
// at most that of a star at `reach`. Rings of cells around the particle's cell are
// searched outwards until no unvisited star can be nearer than the nearest so far.
float starLight(vec2 uv, float reach) {
  float starV = 0.0;
  // No star lights a place that is not a number (and such a place has no cell).
  if (starCount == 0 || any(isnan(uv)) || isnan(reach)) return starV;
  vec2 g = clamp((uv - gridOrigin) / cellSize, vec2(-1.0e6), vec2(1.0e6));
  ivec2 c = ivec2(floor(g));
  bool inGrid = all(greaterThanEqual(c, ivec2(0))) && all(lessThan(c, gridCells));
  vec2 gridEnd = gridOrigin + vec2(gridCells) * cellSize;
  float clear = inGrid ? starCells[c.y * gridCells.x + c.x].clearance : distance(uv, clamp(uv, gridOrigin, gridEnd));
  if (clear > reach) return starV;

  float nearest = 3.0e38;
  int lastRing = max(max(c.x, gridCells.x - 1 - c.x), max(c.y, gridCells.y - 1 - c.y));
  // Rings that lie wholly within the clearance hold no star.
  for (int k = max(0, int(clear / (cellSize * 1.5)) - 1); k <= lastRing; ++k) {
    // Every cell of ring k lies at least k - 1 cells away.
    if (float(k - 1) * cellSize > min(nearest, reach) + cellSize * 0.001) break;
    int x0 = max(c.x - k, 0);
    int x1 = min(c.x + k, gridCells.x - 1);
    if (c.y - k >= 0 && c.y - k < gridCells.y) {
      for (int x = x0; x <= x1; ++x) addStarsOfCell(x, c.y - k, uv, starV, nearest);
    }
    if (k == 0) continue;
    if (c.y + k >= 0 && c.y + k < gridCells.y) {
      for (int x = x0; x <= x1; ++x) addStarsOfCell(x, c.y + k, uv, starV, nearest);
    }
    int y0 = max(c.y - k + 1, 0);
    int y1 = min(c.y + k - 1, gridCells.y - 1);
    if (c.x - k >= 0 && c.x - k < gridCells.x) {
      for (int y = y0; y <= y1; ++y) addStarsOfCell(c.x - k, y, uv, starV, nearest);
    }
    if (c.x + k >= 0 && c.x + k < gridCells.x) {
      for (int y = y0; y <= y1; ++y) addStarsOfCell(c.x + k, y, uv, starV, nearest);
    }
  }
  return starV;
}

void main() {
  uint gid = gl_GlobalInvocationID.x;
  if (fromList == 1) {
    if (gid >= leftCount) return;
    gid = leftParticles[gid];
  }
  if (gid >= uint(particleCount)) return;
  float t = iGlobalTime;
  vec2 ratio = vec2(iResolution.x / iResolution.y, 1.0);
  vec2 p = particlePositions[gid];
  vec2 uv = ((p / ratio) * 0.5 + vec2(0.5)) * ratio;

  float dropV = 0.0;
  for (int i = 0; i < dropCount; ++i) {
    float d = distance(uv, drops[i].pos);
    dropV = max(dropV, d == 0.0 ? 100000.0 : 1.5 / d);
  }

  float dx = abs(uv.x - scanline.x);
  float dy = abs(uv.y - scanline.y);
  float scanlineV = max(dx == 0.0 ? 10000.0 : scanlineWidth / dx, dy == 0.0 ? 10000.0 : scanlineWidth / dy);

  // Star light: the strongest of all stars, 2 / distance. Only a star within
  // (dropV + scanlineV) / 5000 can open the gate below, so the search stops there (with a
  // margin for rounding): the gate stays shut for any star beyond.
  float starV = starLight(uv, 1.01 * (dropV + scanlineV) / 5000.0);

  // Lit only where star light and moving light meet.
  if ((dropV + scanlineV) * starV < 10000.0) {
    dropV = 0.0;
    scanlineV = 0.0;
    starV = 0.0;
  }
  float moving = dropV + scanlineV;
  float V = moving + starV;

  vec4 col = vec4(0.0, 0.0, 0.0, 1.0);
  if (V > 0.0) {
    col = mix(dropColor, scanlineColor, scanlineV / moving);
    col = mix(starColor, col, moving / V);
    col = max(vec4(0.0, 0.0, 0.0, 1.0), col);
  }

  // The lit size grows with the window's pixel count, but never below two pixels: smaller
  // points vanish under point smoothing, which left small windows without particles.
  float litSize = max(6.0 / (1280.0 * 720.0) * (iResolution.x * iResolution.y), 2.0);
  float newSize = 0.05 + litSize * smoothstep(0.0, 1000.0, V);
  Particle par = particles[gid];
  float oldSize = par.size;
  par.size = newSize;
  par.color = vec4(col.rgb, par.lifetime / maxLifetime);
  if (newSize < oldSize) par.vel *= -0.4;  // leaving the light: bounce back
  par.vel += 0.02 * (vec2(rand(p + vec2(t)), rand(p.yx + vec2(t))) - vec2(0.5));
  par.vel *= 0.992;

  vec2 next = p + par.vel / 60.0;
  par.lifetime -= 1.0 / 60.0;  // one step per tick of 1/60 s
  if (par.lifetime < 0.0) {
    next = 2.0 * ratio * (vec2(rand(next * t), rand(next.yx * t)) - vec2(0.5));
    par.vel = vec2(0.0);
    par.lifetime = maxLifetime + rand(vec2(par.color.r, par.color.a) * t) * lifetimeMaxDiff - lifetimeMaxDiff / 2.0;
  }
  particlePositions[gid] = next;
  particles[gid] = par;
}
