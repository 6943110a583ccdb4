// Where the software renderer spends a frame's time, one kind of pass at a time: the plain
// texture copy of the frame's last passes, and Scene4's rods and bobs, with and without
// smoothing (the smooth ones are what the scene draws; the others show what smoothing costs).
// CPU time is that of the whole process, rasterizer threads included. Run under Xvfb:
// xvfb-run -a build/bench/render_pass_bench
#include <benchmark/benchmark.h>

#include "app/demo.h"
#include "bench/hidden_window.h"
#include "core/demo_state.h"
#include "gfx/gl.h"
#include "gfx/render_core.h"
#include "gfx/render_target.h"
#include "scenes/scene4.h"

namespace {

void openWindowWithDemoState() {
  openHiddenWindowOnce();
  setGlobalGlState();
}

// One blended copy of a half-float target into another, as the frame's copies do.
void plotCopy(benchmark::State& state) {
  openWindowWithDemoState();
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  demo.resolution = {static_cast<float>(w), static_cast<float>(h)};
  RenderTarget source, destination;
  source.create(w, h);
  destination.create(w, h);
  for (auto _ : state) {
    destination.bind();
    source.texture->bind(0);
    plotTexture();
    source.texture->unbind();
    destination.unbind();
    glFinish();
  }
}
BENCHMARK(plotCopy)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MeasureProcessCPUTime();

enum Draw { rods = 1, bobs = 2, both = 3 };

// Scene4 at 5 s of its time (the logo dissolved into the wave) at 640x360, drawn as its
// render draws it, or only part of it, or without smoothing.
void pendulums(benchmark::State& state) {
  openWindowWithDemoState();
  const auto draw = static_cast<Draw>(state.range(0));
  const bool smooth = state.range(1) != 0;
  demo.resolution = {640, 360};
  RenderTarget target;
  target.create(640, 360);
  Scene4 scene;
  demo.clock.timeSpeed = 1.0f;
  demo.clock.deltaTime = 1.0f / 60.0f;
  scene.sceneTime = 5.0f;
  scene.update();
  glFinish();
  if (!smooth) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
  }
  const GLsizei vertices = 2 * scene.pointCount;
  for (auto _ : state) {
    target.bind();
    glClear(GL_COLOR_BUFFER_BIT);
    glLineWidth(scene.lineWidth);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, scene.points->id);
    glBindBuffer(GL_ARRAY_BUFFER, scene.positions->id);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glEnableVertexAttribArray(0);
    if (draw & rods) {
      scene.drawColor = {0.25f, 0, 0, 0.25f};
      scene.drawProgram->bind();
      glDrawArrays(GL_LINES, 0, vertices);
      scene.drawProgram->unbind();
    }
    if (draw & bobs) {
      scene.drawColor = {1, 0, 0, 1};
      scene.drawProgram->bind();
      glDrawArrays(GL_POINTS, 0, vertices);
      scene.drawProgram->unbind();
    }
    glDisableVertexAttribArray(0);
    glLineWidth(1.0f);
    target.unbind();
    glFinish();
  }
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  state.counters["pendulums"] = scene.pointCount;
}
BENCHMARK(pendulums)
    ->ArgNames({"draw", "smooth"})
    ->Args({both, 1})
    ->Args({rods, 1})
    ->Args({bobs, 1})
    ->Args({rods, 0})
    ->Args({bobs, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
