#version 420
// Wobbles the logo's dots: sine waves of one cycle per bar push each dot sideways and up
// and down, with a phase from its place, so the logo ripples out from its centre lines.
layout(location = 0) in vec2 in_vertex;

uniform float size;
uniform float bpm;
uniform vec2 iResolution;
uniform float iGlobalTime;
uniform vec2 maxCoo;  // largest |x| and |y| among the dots

const vec2 wobbleAmount = vec2(0.05, 0.02);
const float PI = 3.14159265359;

void main() {
  vec2 v = in_vertex;
  v.x = v.x / (iResolution.x / iResolution.y);
  float beatTime = 60.0 / bpm;
  float phase = iGlobalTime / (4.0 * beatTime) * 2.0 * PI;
  vec2 offset;
  // The halves on either side of a centre line turn in opposite directions.
  offset.x = sin(phase * sign(v.x) + PI * v.x / maxCoo.x);
  offset.y = sin(phase * sign(v.y) + PI * 1.3 * v.y / maxCoo.y);
  v = v + wobbleAmount * offset * abs(v) / maxCoo;
  // At least two pixels: a smoothed point smaller than that vanishes, and the logo with it.
  gl_PointSize = max(7.5 / (1280.0 * 720.0) * (iResolution.x * iResolution.y), 2.0);
  gl_Position = vec4(v.x * size, v.y * size, 0.0, 1.0);
}
