#version 420
// One colour for a whole draw: the faint rods or the bobs.
uniform vec4 drawColor;
layout(location = 0) out vec4 FragColor;

void main() {
  FragColor = drawColor;
}
