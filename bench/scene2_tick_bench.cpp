// One tick of Scene2 from 320x180 to 1920x1080: the logo's scatter, the drop and star
// passes and the particle pass, which would cost particles x (drops + stars) distance
// evaluations if every particle looked at every star (distances/tick). VORLUND_PLAIN=1
// times the plain path's particle pass. Run under Xvfb (pinned to two cores, as the
// figures in the notes are): taskset -c 2,3 xvfb-run -a build/bench/scene2_tick_bench
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/hidden_window.h"
#include "core/demo_state.h"
#include "gfx/gl.h"
#include "scenes/scene2.h"

namespace {

void scene2Tick(benchmark::State& state) {
  openHiddenWindowOnce();
  demo.resolution = {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
  Scene2 scene;
  demo.clock.timeSpeed = 1.0f;
  demo.clock.deltaTime = 1.0f / 60.0f;
  // 4 s: the drops have fallen through and start again all over the screen, as they do
  // in the demo after its first 3 s. With 10 ticks they still wait left of the screen.
  for (int i = 0; i < state.range(2); ++i) scene.update();
  glFinish();
  for (auto _ : state) {
    demo.clock.demoTime += demo.clock.deltaTime;
    scene.update();
    glFinish();
  }
  state.counters["particles"] = scene.particleCount;
  state.counters["distances/tick"] = static_cast<double>(scene.particleCount) * (scene.dropCount + scene.starCount);
  state.counters["ticks/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(scene2Tick)
    ->ArgNames({"", "", "warm"})
    ->Args({320, 180, 240})
    ->Args({640, 360, 240})
    ->Args({1280, 720, 10})
    ->Args({1280, 720, 240})
    ->Args({1920, 1080, 240})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    // On a shared machine the least time of the repetitions says most about the code.
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
