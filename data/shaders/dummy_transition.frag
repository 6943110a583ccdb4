#version 420
// The primary scene alone.
uniform float mixValue;
uniform vec2 iResolution;
layout(binding = 0) uniform sampler2D primScene;
layout(location = 0) out vec4 fragColor;

void main() {
  vec2 uv = gl_FragCoord.xy / iResolution.xy;
  fragColor = texture(primScene, uv);
}
