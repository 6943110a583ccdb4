#include "app/demo.h"

#include <chrono>
#include <cstdio>

#include "app/demo_state.h"
#include "app/frame_loop.h"
#include "app/gl_window.h"
#include "app/loop_stats.h"
#include "app/registries.h"
#include "app/wall_clock.h"
#include "gfx/gl.h"
#include "gfx/render_core.h"

namespace {

constexpr int escapeKey = 27;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The GL state that holds for the whole run.
void setGlobalGlState() {
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_POINT_SMOOTH);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_PROGRAM_POINT_SIZE);
}

DemoSettings settingsFrom(const CommandLine& options) {
  DemoSettings settings;
  settings.loop = true;
  if (options.windowSize) {
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
  } else {
    settings.width = 1280;
    settings.height = 720;
  }
  return settings;
}

}  // namespace

int runDemo(const CommandLine& options) {
  DemoSettings settings = settingsFrom(options);

  openWindow(settings.width, settings.height, settings);
  initRenderCore();
  setGlobalGlState();

  Registries registries;
  WallClock clock;
  LoopStats stats;

  FrameLoop::Hooks hooks;
  hooks.renderFrame = [&] {
    const auto start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swapWindowBuffers();
    stats.frameMilliseconds.push_back(secondsSince(start) * 1000.0);
  };
  FrameLoop loop(clock, registries, hooks);

  const auto started = Clock::now();
  int exitCode = 0;
  while (!done) {
    ++stats.passes;
    if (quitPosted()) {
      exitCode = 0;  // the quit message carries 0
      break;
    }
    if (pumpWindowEvents()) continue;  // a pass that handled a message does no clock work
    if (!active) continue;
    if (options.seconds && secondsSince(started) >= *options.seconds) {
      keys[escapeKey] = true;
      keyPressed = true;
    }
    loop.clockWork();
  }
  stats.seconds = secondsSince(started);
  stats.ticks = loop.ticksRun();
  stats.frames = loop.framesRendered();

  // Teardown, in reverse order of start-up.
  shutdownRenderCore();
  closeWindow();

  if (options.stats) std::printf("%s\n", stats.summary().c_str());
  return exitCode;
}
