#version 420
// Copies the texture on unit 0 onto the bound target, pixel for pixel.
uniform vec2 iResolution;
layout(binding = 0) uniform sampler2D iChannel0;
layout(location = 0) out vec4 fragColor;

void main() {
  vec2 uv = gl_FragCoord.xy / iResolution.xy;
  fragColor = texture(iChannel0, uv);
}
