// Offline runs on a hidden window: the screenshot and the benchmark. The clock moves
// exactly 1/60 s per rendered frame, so their output is the same on every run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/demo_runs.h"
#include "capture/png_writer.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "engine/offline_clock.h"
#include "engine/track_registry.h"
#include "gfx/back_buffer.h"
#include "gfx/gl.h"

namespace {

using Clock = std::chrono::steady_clock;

FrameLoop::Hooks offlineHooks(Registries& registries, OfflineClock& clock) {
  FrameLoop::Hooks hooks;
  hooks.renderFrame = [&registries, &clock] {
    renderFrame(registries);
    clock.advance();
  };
  hooks.afterTick = analyseSpectrum;
  hooks.timeSpeedNow = [] { return trackValueNow("TimeSpeed"); };
  return hooks;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Milliseconds per call of `frame`, the median of 60 after 5 to warm up.
template <typename Frame>
double timeFrames(Frame frame) {
  for (int i = 0; i < 5; ++i) frame();
  std::vector<double> times;
  for (int i = 0; i < 60; ++i) {
    const auto start = Clock::now();
    frame();
    glFinish();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return median(times);
}

}  // namespace

int runScreenshot(Registries& registries, double seconds, const std::string& file,
                  const std::function<void()>& overFrame) {
  OfflineClock clock;
  const std::int64_t shotFrame = std::llround(seconds * 60.0);
  bool written = false;
  FrameLoop::Hooks hooks = offlineHooks(registries, clock);
  hooks.renderFrame = [&] {
    if (clock.frames() < shotFrame - framesDrawnBeforeOutput) {
      stepFrameWithoutDrawing(registries);
      clock.advance();
      return;
    }
    if (clock.frames() < shotFrame) {
      renderFrame(registries);
      clock.advance();
      return;
    }
    drawFrame(registries);
    if (overFrame) overFrame();
    const int width = static_cast<int>(resolution.x);
    const int height = static_cast<int>(resolution.y);
    written = writePng(file, width, height, readBackBufferUpright(width, height));
    done = true;
  };
  FrameLoop loop(clock, registries, hooks);
  while (!done) loop.clockWork();
  if (!written) {
    std::fprintf(stderr, "vorlund: cannot write the screenshot %s\n", file.c_str());
    return 1;
  }
  return 0;
}

int runBench(DemoContent& content) {
  Registries& registries = content.registries;
  timeSpeed = 1.0f;
  deltaTime = 1.0f / 60.0f;
  for (size_t i = 0; i < registries.scenes.size(); ++i) {
    // With a fixed scene only that one, and the frame that shows it.
    if (registries.fixedScene >= 0 && static_cast<int>(i) != registries.fixedScene) continue;
    IScene* scene = registries.scenes[i];
    const double ms = timeFrames([&] {
      demoTime += deltaTime;
      scene->update();
      sceneTargets[0].bind();
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      scene->render();
      sceneTargets[0].unbind();
    });
    std::printf("Scene%zu %.3f\n", i + 1, ms);
    std::fflush(stdout);
  }

  resetDemoState();
  if (registries.fixedScene >= 0) chooseScenes(registries);
  OfflineClock clock;
  FrameLoop loop(clock, registries, offlineHooks(registries, clock));
  const double ms = timeFrames([&] {
    const std::int64_t before = clock.frames();
    while (clock.frames() == before) loop.clockWork();
  });
  std::printf("frame %.3f\n", ms);
  return 0;
}
