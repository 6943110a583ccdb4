#include "scenes/scene1.h"

#include <algorithm>
#include <cmath>

#include "core/demo_state.h"
#include "gfx/mesh.h"
#include "gfx/plain_path.h"

Scene1::Scene1() {
  sceneTime = 0;
  skipSureMisses = plainPath() ? 0 : 1;
  program = buildProgram("rotsquares.frag", "straight.vert");
  program->bind();
  program->registerUniform(&sceneTime, "iGlobalTime");
  program->registerUniform(&bpm, "bpm");
  program->registerUniform(&demo.resolution, "iResolution");
  program->registerUniform(&skipSureMisses, "skipSureMisses");
  program->unbind();
}

void Scene1::update() { sceneTime += demo.clock.timeSpeed * demo.clock.deltaTime; }

Scene1::PixelBox Scene1::ringPixels(float time, float width, float height) {
  // The shader's camera and flip, in double precision.
  const double pi = 3.14159265358979;
  const double beatTime = 60.0 / bpm;
  const double periodTime = 4.0 * beatTime;
  const double cameraX = 0.18 * std::sin(time / (4.0 * beatTime));
  const double phase = time - periodTime * std::floor(time / periodTime);  // GLSL mod
  const double t = phase / (periodTime / 2.0);
  const bool aboutX = t > 1.0;
  const double angle = aboutX ? -t * pi : t * pi;
  const double co = std::cos(angle);
  const double si = std::sin(angle);
  // The outer box grown by the shader's sure-miss margin (0.002), and a little more.
  const double half[3] = {0.2025, 0.2025, 0.0325};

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
  program->bind();
  if (skipSureMisses == 1) {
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
