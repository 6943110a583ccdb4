#version 420
// Keeps only the border of the sprite: opaque on the near half of the circle, faint on
// the far half.
layout(location = 0) in vec4 ex_color;
layout(location = 1) in float ex_size;
layout(location = 2) in float ex_depth;
layout(location = 0) out vec4 fragColor;

void main() {
  vec2 p = gl_PointCoord;
  float edge = 0.05 / 50.0 * ex_size;
  if (p.x < edge || p.x > 1.0 - edge || p.y < edge || p.y > 1.0 - edge) {
    fragColor = vec4(ex_color.rgb, 0.3 + 0.7 * (ex_depth + 1.0) / 2.0);
  } else {
    discard;
  }
}
