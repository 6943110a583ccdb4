#version 420
// Slides a half-turned copy of the secondary scene off along `dir`, uncovering the
// primary scene. The copy is sampled with wrapping coordinates.
uniform float mixValue;
uniform vec2 iResolution;
uniform vec2 dir;
layout(binding = 0) uniform sampler2D primaryScene;
layout(binding = 1) uniform sampler2D secondaryScene;
layout(location = 0) out vec4 fragColor;

void main() {
  vec2 uv = gl_FragCoord.xy / iResolution.xy;
  vec2 center0 = vec2(0.5, 0.5);
  vec2 center1 = center0 - 1.0 * normalize(dir);
  vec2 realCenter = mix(center0, center1, mixValue);
  if (realCenter.x - 0.5 < uv.x && uv.x < realCenter.x + 0.5 && realCenter.y - 0.5 < uv.y &&
      uv.y < realCenter.y + 0.5) {
    fragColor = texture(secondaryScene, realCenter - uv);
  } else {
    fragColor = texture(primaryScene, uv);
  }
}
