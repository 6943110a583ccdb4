#include "scenes/scene1.h"

#include <algorithm>
#include <cmath>

#include "core/demo_state.h"
#include "gfx/mesh.h"
#include "gfx/plain_path.h"

Scene1::Scene1() {
  sceneTime = 0;
  program = buildProgram("rotsquares.frag", "straight.vert");
  program->bind();
  program->registerUniform(&sceneTime, "iGlobalTime");
  program->registerUniform(&bpm, "bpm");
  program->registerUniform(&demo.resolution, "iResolution");
  program->registerUniform(&skipSureMisses, "skipSureMisses");
  program->unbind();
}

void Scene1::update() { sceneTime += demo.clock.timeSpeed * demo.clock.deltaTime; }

double Scene1::ringMargin(float time) {
  // 0.001: a ray hits within the hit tolerance of the ring. 0.0015: room for the rounding
  // of the march and of the flip's sine and cosine. Then the shader's float time, whose
  // error grows with it: the period (60 / bpm, a quotient GLSL allows to be 2.5 units in
  // the last place off) taken T / period times, and the product inside mod, leave the
  // phase up to 2.9e-7 T off, which turns the flip by up to 7.1e-7 T rad and moves a
  // corner of the box (0.29 from the middle) by 2.1e-7 T; the camera's sine adds far less.
  // 4e-7 T holds that with room to spare.
  return 0.0025 + 4e-7 * std::fabs(static_cast<double>(time));
}

Scene1::PixelBox Scene1::ringPixels(float time, float width, float height) {
  // The shader's beat and period, rounded to float as the shader rounds them; the rest in
  // double, the shader's own rounding left to the margin.
  const float beatTime = 60.0f / bpm;
  const double periodTime = 4.0f * beatTime;
  const double pi = 3.14159265358979;
  const double cameraX = 0.18 * std::sin(time / periodTime);
  const double phase = time - periodTime * std::floor(time / periodTime);  // GLSL mod
  const double t = phase / (periodTime / 2.0);
  const bool aboutX = t > 1.0;
  const double angle = aboutX ? -t * pi : t * pi;
  const double co = std::cos(angle);
  const double si = std::sin(angle);
  const double grow = ringMargin(time);
  const double half[3] = {0.2 + grow, 0.2 + grow, 0.03 + grow};

  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int corner = 0; corner < 8; ++corner) {
    const double q[3] = {corner & 1 ? half[0] : -half[0], corner & 2 ? half[1] : -half[1],
                         corner & 4 ? half[2] : -half[2]};
    // The shader turns the ray by the flip; the box in the world is turned back.
    double p[3];
    if (aboutX) {
      p[0] = q[0];
      p[1] = co * q[1] + si * q[2];
      p[2] = -si * q[1] + co * q[2];
    } else {
      p[0] = co * q[0] - si * q[2];
      p[1] = q[1];
      p[2] = si * q[0] + co * q[2];
    }
    // Where the ray from the camera (cameraX, 0, 1) through the corner meets z = 0, the
    // plane of the screen points, then that point's window position.
    const double s = 1.0 / (1.0 - p[2]);
    const double u = cameraX + s * (p[0] - cameraX);
    const double v = s * p[1];
    const double x = u * height + width / 2.0;
    const double y = (v + 0.5) * height;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // Pixel i is shaded at i + 0.5.
  auto clampTo = [](double value, float limit) {
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
  };
  PixelBox box;
  box.x0 = clampTo(std::floor(minX - 2.5), width);
  box.x1 = clampTo(std::ceil(maxX + 2.5), width);
  box.y0 = clampTo(std::floor(minY - 2.5), height);
  box.y1 = clampTo(std::ceil(maxY + 2.5), height);
  return box;
}

void Scene1::render() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Both shortcuts rest on what the built-in shader computes: its sure misses, its ring
  // and its colour for a miss.
  const bool builtIn = !plainPath() && program->runsBuiltInText();
  skipSureMisses = builtIn ? 1 : 0;
  program->bind();
  if (builtIn && std::fabs(sceneTime) <= ringPixelsTimeLimit) {
    // A miss is drawn as (0, 0, 0, 1), the clear colour: only the ring's pixels need the pass.
    const PixelBox box = ringPixels(sceneTime, demo.resolution.x, demo.resolution.y);
    if (box.x1 > box.x0 && box.y1 > box.y0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
      drawFullScreenQuad();
      glDisable(GL_SCISSOR_TEST);
    }
  } else {
    drawFullScreenQuad();
  }
  program->unbind();
  finishOnPlainPath();
}
