// Offline runs on a hidden window: the screenshot and the benchmark. The clock moves
// exactly 1/60 s per rendered frame, so their output is the same on every run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/demo_runs.h"
#include "capture/png_writer.h"
#include "core/demo_state.h"
#include "core/warning.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "engine/offline_clock.h"
#include "gfx/back_buffer.h"
#include "gfx/gl.h"
#include "gfx/plain_path.h"
#include "platform/gl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

FrameLoop::Hooks offlineHooks(Registries& registries, OfflineClock& clock) {
  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  hooks.renderFrame = [&registries, &clock] {
    renderFrame(registries);
    clock.advance();
  };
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

constexpr const char* stageNames[] = {"frame.primary", "frame.secondary", "frame.transition",
                                      "frame.overlay", "frame.copies",   "frame.screen"};

// The composed frame at `seconds` of the script, reached by stepping without drawing.
// Frames alternate: one with the GPU drained after every stage, which gives each stage's
// time, and one as the loop draws it (ticks, stages, swap), which gives the frame's.
void benchFrameAt(Registries& registries, double seconds) {
  OfflineClock clock;
  const std::int64_t firstFrame = std::llround(seconds * 60.0);
  bool staged = false;
  std::vector<double> stageTimes[std::size(stageNames)];
  FrameLoop::Hooks hooks = offlineHooks(registries, clock);
  hooks.renderFrame = [&] {
    if (clock.frames() < firstFrame) {
      stepFrameWithoutDrawing(registries, clock.nextFrameSeconds());
    } else if (staged) {
      glFinish();
      auto mark = Clock::now();
      drawFrame(registries, [&](FrameStage stage) {
        glFinish();
        const auto now = Clock::now();
        stageTimes[static_cast<size_t>(stage)].push_back(std::chrono::duration<double, std::milli>(now - mark).count());
        mark = now;
      });
      swapWindowBuffers();
    } else {
      renderFrame(registries);
    }
    clock.advance();
  };
  FrameLoop loop(clock, registries, hooks);
  auto nextFrame = [&] {
    const std::int64_t before = clock.frames();
    while (clock.frames() == before) loop.clockWork();
  };
  while (clock.frames() < firstFrame) nextFrame();

  std::vector<double> frameTimes;
  for (int i = 0; i < 65; ++i) {
    staged = true;
    nextFrame();
    staged = false;
    glFinish();
    const auto start = Clock::now();
    nextFrame();
    glFinish();
    frameTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // The first five warm up.
  for (size_t stage = 0; stage < std::size(stageNames); ++stage) {
    std::printf("%s %.3f\n", stageNames[stage], median({stageTimes[stage].begin() + 5, stageTimes[stage].end()}));
  }
  std::printf("frame %.3f\n", median({frameTimes.begin() + 5, frameTimes.end()}));
}

}  // namespace

int runScreenshot(Registries& registries, double seconds, const std::string& file,
                  const std::function<void()>& overFrame) {
  OfflineClock clock;
  const std::int64_t shotFrame = std::llround(seconds * 60.0);
  bool written = false;
  std::string error;
  FrameLoop::Hooks hooks = offlineHooks(registries, clock);
  hooks.renderFrame = [&] {
    if (clock.frames() < shotFrame - framesDrawnBeforeOutput) {
      stepFrameWithoutDrawing(registries, clock.nextFrameSeconds());
      clock.advance();
      return;
    }
    if (clock.frames() < shotFrame) {
      // As in a capture, the hidden window needs no swap on the way.
      if (plainPath()) {
        renderFrame(registries);
      } else {
        drawFrame(registries);
      }
      clock.advance();
      return;
    }
    drawFrame(registries);
    if (overFrame) overFrame();
    // The window's pixels: at a render scale below 1 the frames are drawn smaller.
    const int width = windowPixelSize().x;
    const int height = windowPixelSize().y;
    written = writePng(file, width, height, readBackBufferUpright(width, height), error);
    demo.input.done = true;
  };
  FrameLoop loop(clock, registries, hooks);
  while (!demo.input.done) loop.clockWork();
  if (!written) {
    warn("cannot write the screenshot %s: %s", file.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

int runBench(DemoContent& content, double frameSeconds) {
  // Reaching a time past the music would step through its repeats for nothing.
  if (frameSeconds > offlineMusicSeconds()) {
    warn("--at %g is past the end of the music (%.3f s)", frameSeconds, offlineMusicSeconds());
    return 2;
  }
  Registries& registries = content.registries;
  demo.clock.timeSpeed = 1.0f;
  demo.clock.deltaTime = 1.0f / 60.0f;
  for (size_t i = 0; i < registries.scenes.size(); ++i) {
    // With a fixed scene only that one, and the frame that shows it.
    if (registries.fixedScene >= 0 && static_cast<int>(i) != registries.fixedScene) continue;
    IScene* scene = registries.scenes[i];
    const double ms = timeFrames([&] {
      demo.clock.demoTime += demo.clock.deltaTime;
      scene->update();
      sceneTargets[0].bind();
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      scene->render();
      sceneTargets[0].unbind();
    });
    std::printf("Scene%zu %.3f\n", i + 1, ms);
    std::fflush(stdout);
  }

  // The frame starts from a fresh clock, on the window it already has.
  const Vec2 windowSize = demo.resolution;
  resetDemoState();
  demo.resolution = windowSize;
  if (registries.fixedScene >= 0) chooseScenes(registries);
  benchFrameAt(registries, frameSeconds);
  return 0;
}
