#version 420
// Cross-fade from the primary to the secondary scene, alpha included.
uniform float mixValue;
uniform vec2 iResolution;
layout(binding = 0) uniform sampler2D primScene;
layout(binding = 1) uniform sampler2D secondScene;
layout(location = 0) out vec4 fragColor;

void main() {
  vec2 uv = gl_FragCoord.xy / iResolution.xy;
  vec4 s1 = texture(primScene, uv);
  vec4 s2 = texture(secondScene, uv);
  fragColor = mix(s1, s2, mixValue);
}
