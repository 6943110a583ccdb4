#version 430
// One step of the particle cloud, exactly as particleSize.glsl takes it, with less work:
// the same arithmetic on the same values gives every particle the same bits.
//   - The nearest star comes from the near cells, a few stars each, instead of from rings
//     of the coarse grid; the particle looks no farther than its light could reach.
//   - The nearest drop comes from the smallest squared distance: the root and 1.5 / d keep
//     the order of the distances, so the strongest drop's light is the same. It is sought
//     among the few drops that the particle's drop cell lists, which hold the nearest one.
//   - What only particleSize.glsl decides exactly is left to it: a particle off the near
//     cells, a star or a drop exactly on a particle (a star there adds its light up in the
//     order the rings visit the stars), a drop that is not a number.
// The stars must lie where the near cells were built (their offsets 0), and there must be
// 50 drops; the scene runs this pass only then.
//
// Written for Mesa's software renderer, which runs a vector of invocations in lock step:
//   - No early return: after one, it loads every uniform invocation by invocation; before
//     any branch it loads each once for the whole vector. Particles left to the rings go
//     through the arithmetic like the others and only skip the stores.
//   - The particles, their positions and the near cells are read and written as texels
//     (buffer textures over the same buffers), which it fetches for a whole vector at once.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

// The drops (startTime, dropTime, pos), as the drop pass left them, and for each drop cell
// the drops that can be nearest in it (nearestDropCells.glsl).
layout(binding = 10) uniform samplerBuffer dropTexels;
layout(binding = 11) uniform usamplerBuffer dropCellTexels;
// Particle i is texels 2i (color) and 2i + 1 (vel, lifetime, size) of the particle buffer.
layout(binding = 0, rgba32f) uniform restrict imageBuffer particleTexels;
layout(binding = 1, rg32f) uniform restrict imageBuffer positionTexels;
// Near cell: (first, count) into the candidates; candidate: (star's place, gap, star).
layout(binding = 8) uniform usamplerBuffer nearCellTexels;
layout(binding = 9) uniform samplerBuffer nearCandidateTexels;
layout(std430, binding = 8) buffer LeftBuffer {
  uint leftGroups[3];  // work groups of the pass over the left particles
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
uniform int particleCount;
uniform vec2 nearOrigin;  // lower left corner of near cell (0, 0), screen units
uniform float nearCellSize;
uniform ivec2 nearDimensions;
uniform vec2 dropCellsOrigin;  // lower left corner of drop cell (0, 0)
uniform float dropCellSize;
uniform ivec2 dropCellsDimensions;

float rand(vec2 q) {
  return fract(sin(dot(q, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
  int gid = int(gl_GlobalInvocationID.x);
  bool real = gid < particleCount;
  float t = iGlobalTime;
  vec2 ratio = vec2(iResolution.x / iResolution.y, 1.0);
  vec2 p = imageLoad(positionTexels, gid).xy;
  vec2 uv = ((p / ratio) * 0.5 + vec2(0.5)) * ratio;

  vec2 g = (uv - nearOrigin) / nearCellSize;
  bool onCells = all(greaterThanEqual(g, vec2(0.0))) && all(lessThan(g, vec2(nearDimensions)));

  // The nearest drop: the least squared distance to the drops that its drop cell lists.
  vec2 dg = (uv - dropCellsOrigin) / dropCellSize;
  ivec2 dc = clamp(ivec2(floor(dg)), ivec2(0), dropCellsDimensions - ivec2(1));
  uvec2 drops = texelFetch(dropCellTexels, dc.y * dropCellsDimensions.x + dc.x).xy;
  bool dropNotANumber = (drops.y & 0x80000000u) != 0u;
  drops.y &= 0x7fffffffu;
  float nearestSq = 3.0e38;
  while (drops != uvec2(0u)) {
    bool first = drops.x != 0u;
    uint word = first ? drops.x : drops.y;
    int i = findLSB(word) + (first ? 0 : 32);
    word &= word - 1u;
    drops = first ? uvec2(word, drops.y) : uvec2(0u, word);
    vec2 v = uv - texelFetch(dropTexels, i).zw;
    nearestSq = min(nearestSq, dot(v, v));
  }
  float nearestDrop = sqrt(nearestSq);
  bool left = !onCells || dropNotANumber || nearestDrop == 0.0;
  float dropV = 1.5 / nearestDrop;

  float dx = abs(uv.x - scanline.x);
  float dy = abs(uv.y - scanline.y);
  float scanlineV = max(dx == 0.0 ? 10000.0 : scanlineWidth / dx, dy == 0.0 ? 10000.0 : scanlineWidth / dy);

  // The strongest star light, 2 / distance of the nearest star, where a star lies within
  // reach of opening the gate below; no farther star can open it.
  float starV = 0.0;
  float reach = 1.01 * (dropV + scanlineV) / 5000.0;
  ivec2 c = onCells ? ivec2(g) : ivec2(0);
  uvec2 cell = texelFetch(nearCellTexels, c.y * nearDimensions.x + c.x).xy;
  uint end = left || isnan(reach) ? cell.x : cell.x + cell.y;
  float nearest = 3.0e38;
  for (uint j = cell.x; j < end; ++j) {
    vec4 k = texelFetch(nearCandidateTexels, int(j));
    if (k.z > min(nearest, reach)) break;
    float d = distance(uv, k.xy);
    if (d == 0.0) {
      left = true;
      break;
    }
    starV = max(starV, 2.0 / d);
    nearest = min(nearest, d);
  }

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

  float litSize = max(6.0 / (1280.0 * 720.0) * (iResolution.x * iResolution.y), 2.0);
  float newSize = 0.05 + litSize * smoothstep(0.0, 1000.0, V);
  vec4 motion = imageLoad(particleTexels, 2 * gid + 1);  // vel, lifetime, size
  vec2 vel = motion.xy;
  float lifetime = motion.z;
  float oldSize = motion.w;
  vec4 color = vec4(col.rgb, lifetime / maxLifetime);
  if (newSize < oldSize) vel *= -0.4;  // leaving the light: bounce back
  vel += 0.02 * (vec2(rand(p + vec2(t)), rand(p.yx + vec2(t))) - vec2(0.5));
  vel *= 0.992;

  vec2 next = p + vel / 60.0;
  lifetime -= 1.0 / 60.0;  // one step per tick of 1/60 s
  if (lifetime < 0.0) {
    next = 2.0 * ratio * (vec2(rand(next * t), rand(next.yx * t)) - vec2(0.5));
    vel = vec2(0.0);
    lifetime = maxLifetime + rand(vec2(color.r, color.a) * t) * lifetimeMaxDiff - lifetimeMaxDiff / 2.0;
  }
  if (real && left) {
    uint slot = atomicAdd(leftCount, 1u);
    leftParticles[slot] = uint(gid);
    atomicMax(leftGroups[0], slot / 64u + 1u);
  }
  if (real && !left) {
    imageStore(positionTexels, gid, vec4(next, 0.0, 0.0));
    imageStore(particleTexels, 2 * gid, color);
    imageStore(particleTexels, 2 * gid + 1, vec4(vel, lifetime, newSize));
  }
}
