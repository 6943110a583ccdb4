#version 430
// Draws each particle as a point of its own size and colour, at its position in units
// where the window spans -aspect..aspect by -1..1.
layout(location = 0) in vec2 p;
layout(location = 0) out vec4 ex_color;

struct Particle {
  vec4 color;
  vec2 vel;
  float lifetime;
  float size;
};
layout(std430, binding = 2) buffer particleBuffer { Particle particles[]; };

uniform vec2 iResolution;

void main() {
  vec2 ratio = vec2(iResolution.x / iResolution.y, 1.0);
  gl_PointSize = particles[gl_VertexID].size;
  ex_color = particles[gl_VertexID].color;
  gl_Position = vec4(p / ratio, 0.0, 1.0);
}
