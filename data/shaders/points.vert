#version 430
// Points of the Sierpinski triangle as point sprites. Dots (highlight 0) are `size`
// pixels wide; rings (highlight 1) start at a peak size when their point was reached and
// shrink back to `size` within half a beat.
layout(location = 0) in vec3 in_vertex;
layout(location = 0) out vec4 ex_color;
layout(location = 1) out float ex_ringSize;

uniform float iGlobalTime;
uniform float bpm;
uniform float bassIntegrated;
uniform vec2 iResolution;
uniform float size = 5.0;
uniform vec4 pointColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform int highlight = 0;
uniform float maxRingSize = 30.0;

layout(std430, binding = 0) buffer points { vec2 pointData[]; };
layout(std430, binding = 1) buffer timings { float timingData[]; };

void main() {
  float ringSize = size;
  if (highlight != 0) {
    float beatTime = 60.0 / bpm;
    // maxRingSize pixels at 1280 x 720, scaled with the pixel count.
    float peak = maxRingSize / (1280.0 * 720.0) * (iResolution.x * iResolution.y);
    float age = iGlobalTime - timingData[gl_VertexID];
    ringSize = size + (peak - size) * (1.0 - smoothstep(0.0, 0.5 * beatTime, age));
  }
  gl_PointSize = ringSize;
  ex_color = pointColor;
  ex_ringSize = ringSize;
  gl_Position = vec4(in_vertex, 1.0);
}
