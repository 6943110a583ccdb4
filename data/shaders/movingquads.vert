#version 430
// One point sprite per square: x follows the square's angle on its circle, the sprite
// size is given in pixels of a 320 x 180 screen and scaled with the pixel count.
layout(location = 0) in vec3 in_vertex;  // (cos angle, height, sin angle)
layout(location = 0) out vec4 ex_color;
layout(location = 1) out float ex_size;
layout(location = 2) out float ex_depth;

uniform float iGlobalTime;
uniform vec2 iResolution;
uniform vec4 quadColor = vec4(1.0, 1.0, 1.0, 1.0);

// The positions as raw floats, three per square (a vec3 array would have a stride of 16).
layout(std430, binding = 0) buffer points { float pointData[]; };
layout(std430, binding = 1) buffer sizes { float sizeData[]; };

void main() {
  float size = sizeData[gl_VertexID];
  gl_PointSize = size / (320.0 * 180.0) * (iResolution.x * iResolution.y);
  ex_color = quadColor;
  ex_size = size;
  ex_depth = in_vertex.z;
  gl_Position = vec4(in_vertex.x, in_vertex.y, 1.0, 1.0);
}
