#version 430
// One step of the pendulum field: every logo point is a bob hanging from one pivot. The
// closed-form swing (variant below 0.5) puts each bob where its own natural frequency has
// taken it; the free variant lets bobs fall under gravity, optionally held on their rods.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

struct PendulumPoint {
  vec2 origPos;          // place in the logo
  float origAngle;       // start deflection from the vertical, positive to the right
  float origPendLength;  // rod length at the start
  float pendLength;      // current distance from the pivot
  float w;               // angular frequency, radians per second
  vec2 vel;              // units per second
};

layout(std430, binding = 0) buffer pointBuffer { PendulumPoint points[]; };
// Entry 2i is pendulum i's pivot, entry 2i + 1 its bob.
layout(std430, binding = 1) buffer positionBuffer { vec2 positions[]; };

uniform float iGlobalTime;
uniform float iDeltaTime;
uniform float offset;  // phase shift in beats
uniform float bpm;
uniform float constraint;
uniform float variant;
uniform float smartSize;
uniform vec2 iResolution;
uniform vec2 bindingPoint;
// Pendulums to step; the surplus invocations of the last work group write nothing.
uniform int pointCount;

const float PI = 3.14159265359;

void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(pointCount)) return;
  float t = iGlobalTime;
  float dt = iDeltaTime;
  float beatTime = 60.0 / bpm;
  vec2 g = vec2(0.0, -9.81);
  PendulumPoint P = points[i];
  vec2 pos = positions[2 * i + 1];

  float a0 = P.origAngle * cos(P.w * (t - offset * beatTime)) - PI / 2.0;
  vec2 pos0 = bindingPoint + P.origPendLength * vec2(cos(a0), sin(a0));

  vec2 vel = 1.3 * P.vel + 0.7 * g * dt;
  vec2 newPos = pos + dt * vel;
  vec2 pos1 = newPos;
  if (constraint > 0.5) {
    // Back onto the rod's circle around the pivot.
    float a1 = atan(newPos.y - bindingPoint.y, newPos.x - bindingPoint.x);
    pos1 = bindingPoint + P.pendLength * vec2(cos(a1), sin(a1));
  }

  vec2 next = variant < 0.5 ? pos0 : pos1;
  positions[2 * i + 1] = next;
  // A step of no time (time speed 0) has no velocity of its own: keep the last one.
  if (dt != 0.0) points[i].vel = (next - pos) / dt;
  points[i].pendLength = distance(next, bindingPoint);
}
