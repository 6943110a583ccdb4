#version 430
// Keeps a drawing's animated points in motion: a scatter puts each point of the current
// part at its loaded place plus the centre plus a random offset; a move shifts the part
// by the change of centre.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(std430, binding = 0) readonly buffer OriginalBuffer {
  vec2 originals[];
};
layout(std430, binding = 1) buffer WorkBuffer {
  vec2 working[];
};

uniform float randomSize;
uniform vec2 center;
uniform vec2 oldCenter;
uniform int updateCenter;
uniform int frameStart;
uniform int frameCount;  // points of the current part; surplus invocations write nothing

float rand(vec2 q) {
  return fract(sin(dot(q, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
  uint gid = gl_GlobalInvocationID.x;
  if (gid >= uint(frameCount)) return;
  uint i = uint(frameStart) + gid;
  if (updateCenter == 0) {
    vec2 o = originals[i];
    vec2 w = working[i];
    vec2 s1 = vec2(float(uint(frameStart) * gid));
    vec2 s2 = vec2(float(uint(frameStart) + gid));
    float r1 = rand(w + s1);
    float r2 = rand(w.yx + s2);
    working[i] = center + o + randomSize * vec2(r1, r2);
  } else if (updateCenter == 1) {
    working[i] = working[i] - oldCenter + center;
  }
}
