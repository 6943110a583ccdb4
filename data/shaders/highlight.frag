#version 430
// Keeps only a thin ring at the rim of each point sprite.
layout(location = 0) in vec4 ex_color;
layout(location = 1) in float ex_ringSize;
layout(location = 0) out vec4 fragColor;

uniform vec4 ringColor;
uniform float maxRingSize = 30.0;

void main() {
  vec2 p = gl_PointCoord - vec2(0.5);
  float l = length(p);
  if (l > 0.45 && l < 0.5) {
    fragColor = mix(ex_color, ringColor, l / maxRingSize);
  } else {
    discard;
  }
}
