#version 420
// One colour for a whole drawing.
uniform vec4 objectColor;
layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = objectColor;
}
