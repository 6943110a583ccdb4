#version 420
// Places a drawing's points: the longer canvas side spans half the window's shorter
// side at size 1, with undistorted proportions.
layout(location = 0) in vec3 in_vertex;
uniform vec2 size;
uniform vec2 iResolution;

void main() {
  vec3 v = in_vertex;
  if (iResolution.x > iResolution.y) {
    v.x = v.x / (iResolution.x / iResolution.y);
  } else {
    v.y = v.y / (iResolution.y / iResolution.x);
  }
  gl_Position = vec4(v.x * size.x, v.y * size.y, v.z, 1.0);
}
