// One tick of Scene2 at 320x180 on a hidden window: the logo's scatter, the drop and star
// passes and the particle pass, whose cost is particles x (drops + stars) distance
// evaluations. Run under Xvfb: xvfb-run -a build/bench/scene2_tick_bench
#include <benchmark/benchmark.h>

#include "app/demo_state.h"
#include "app/gl_window.h"
#include "app/music.h"
#include "assets/track_registry.h"
#include "gfx/gl.h"
#include "gfx/render_core.h"
#include "scenes/scene2.h"

namespace {

void scene2Tick(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  DemoSettings settings;
  settings.width = width;
  settings.height = height;
  openWindow(width, height, settings, WindowOptions{true});
  initRenderCore();
  createTrackDevice();
  setOfflineMusicPosition(20.0);  // inside the main part: the carried scanline width
  {
    Scene2 scene;
    timeSpeed = 1.0f;
    deltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) scene.update();  // drops spread out, particles lit
    glFinish();
    for (auto _ : state) {
      demoTime += deltaTime;
      scene.update();
      glFinish();
    }
    const double evaluations = static_cast<double>(scene.particleCount) * (scene.dropCount + scene.starCount);
    state.counters["particles"] = scene.particleCount;
    state.counters["evaluations/s"] =
        benchmark::Counter(evaluations, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ticks/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  }
  destroyTrackDevice();
  shutdownRenderCore();
  closeWindow();
}
BENCHMARK(scene2Tick)->Args({320, 180})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
