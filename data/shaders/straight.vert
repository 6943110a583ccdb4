#version 420
// Passes the full-screen quad through unchanged.
layout(location = 0) in vec3 in_vertex;
layout(location = 1) in vec4 in_color;
layout(location = 2) in vec3 in_normal;
layout(location = 3) in vec2 in_texcoord;
layout(location = 0) out vec4 ex_color;

void main() {
  gl_Position = vec4(in_vertex, 1.0);
  ex_color = in_color;
}
