#version 430
// Fifteen nested rings in alternating yellow and blue bands. Their centres wobble; with
// `bend` at 1 each ring becomes an ellipse whose foci glide to a new key position on
// every beat, in a cycle of eight beats.
uniform int bend;
uniform vec2 iResolution;
uniform float iGlobalTime;
uniform float bpm;
layout(location = 0) out vec4 fragColor;

const int circleCount = 15;
const float largestSize = 1.2;
const float smallestSize = 0.05;
const vec4 colour1 = vec4(1.0, 1.0, 0.0, 1.0);
const vec4 colour2 = vec4(0.0, 0.0, 1.0, 1.0);

// Focus key positions for a ring of size r; variant v glides from key v to key v + 1.
vec2 focusKey(int index, float r) {
  switch (index) {
    case 1: return vec2(0.5, 0.0);
    case 2: return vec2(-0.15 * r, 0.15 * r);
    case 3: return vec2(0.0, -0.5 * r);
    case 4: return vec2(0.5 * r, 0.0);
    case 5: return vec2(0.0, 0.5);
    case 6: return vec2(0.5 * r, 0.25 * r);
    case 7: return vec2(0.25 * r, -0.5 * r);
    default: return vec2(0.0);  // keys 0 and 8: the centre
  }
}

void main() {
  vec2 ratio = vec2(iResolution.x / iResolution.y, 1.0);
  vec2 uv = (gl_FragCoord.xy / iResolution - vec2(0.5)) * ratio;
  float stepSize = (largestSize - smallestSize) / float(circleCount);

  float beat = 60.0 / bpm;
  float phase = mod(iGlobalTime, 8.0 * beat) / (2.0 * beat);
  int variant = int(phase / 0.5);
  float s = smoothstep(0.0, 0.5, mod(phase, 0.5));

  int inside = 0;
  for (int i = 0; i < circleCount; ++i) {
    float r = smallestSize + float(i) * stepSize;
    vec2 f = vec2(0.0);
    if (bend == 1) f = mix(focusKey(variant, r), focusKey(variant + 1, r), s);
    float k = smoothstep(0.0, 1.0, 1.0 - float(i) / float(circleCount));
    float a = float(i) + 8.0 * iGlobalTime;
    vec2 w = vec2(0.15 * stepSize * sin(a) * k, 0.25 * stepSize * cos(a) * k);
    if (distance(uv, w + f) + distance(uv, w - f) < r) inside += 1;
  }

  if (inside == 0 || inside == circleCount) {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
  } else {
    fragColor = (inside % 2 == 0) ? colour1 : colour2;
  }
}
