#version 430
// Places the pivots and bobs (units where the window spans -aspect..aspect by -1..1).
// Bobs grow a little when they pass close to their place in the logo.
layout(location = 0) in vec2 p;

struct PendulumPoint {
  vec2 origPos;
  float origAngle;
  float origPendLength;
  float pendLength;
  float w;
  vec2 vel;
};
layout(std430, binding = 0) buffer pointBuffer { PendulumPoint pendulumPoint[]; };

uniform vec2 iResolution;

float linearstep(float a, float b, float x) { return (x - a) / (b - a); }

void main() {
  float ratio = iResolution.x / iResolution.y;
  float pz = 5.0 / (1280.0 * 720.0) * (iResolution.x * iResolution.y);
  if ((gl_VertexID & 1) == 1) {
    float n = float(pendulumPoint.length());
    float d = distance(p, pendulumPoint[(gl_VertexID - 1) / 2].origPos);
    pz += 2.0 / 8000.0 * n * (1.0 - smoothstep(0.0, 0.15, d));
  }
  gl_PointSize = pz;
  vec2 uv = vec2(linearstep(-ratio / 2.0, ratio / 2.0, p.x), linearstep(-0.5, 0.5, p.y)) - vec2(0.5);
  gl_Position = vec4(uv, 0.0, 1.0);
}
