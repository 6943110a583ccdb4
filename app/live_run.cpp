// The live run: the frame loop locked to the playing music, with the window's events.
#include <chrono>
#include <cstdio>

#include "app/demo_runs.h"
#include "app/loop_stats.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "platform/gl_window.h"

namespace {

constexpr int escapeKey = 27;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int runLive(Registries& registries, const CommandLine& options, const LiveRunExtras& extras) {
  MusicClock clock;
  LoopStats stats;
  FrameLoop::Hooks hooks;
  hooks.renderFrame = [&] {
    const auto start = Clock::now();
    fitFrameTargetsToWindow(registries);
    if (extras.overFrame) {
      drawFrame(registries);
      extras.overFrame();
      swapWindowBuffers();
    } else {
      renderFrame(registries);
    }
    stats.frameMilliseconds.push_back(secondsSince(start) * 1000.0);
  };
  hooks.afterTick = analyseSpectrum;
  hooks.timeSpeedNow = [] { return trackValueNow("TimeSpeed"); };
  FrameLoop loop(clock, registries, hooks);

  const auto started = Clock::now();
  while (!done) {
    ++stats.passes;
    if (quitPosted()) break;  // the quit message ends the loop at once, with exit code 0
    if (pumpWindowEvents()) continue;  // a pass that handled a message does no clock work
    if (!active) continue;
    if (extras.eachPass) extras.eachPass(loop);
    const bool timeUp = options.seconds && secondsSince(started) >= *options.seconds;
    if (timeUp || musicFinished()) {
      keys[escapeKey] = true;
      keyPressed = true;
    }
    loop.clockWork();
  }
  stats.seconds = secondsSince(started);
  stats.ticks = loop.ticksRun();
  stats.frames = loop.framesRendered();
  if (options.stats) std::printf("%s\n", stats.summary().c_str());
  return 0;
}
