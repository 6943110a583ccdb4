// The live run: the frame loop locked to the playing music, with the window's events.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/demo_runs.h"
#include "app/loop_stats.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "platform/gl_window.h"
#include "platform/stop_signals.h"

namespace {

constexpr int escapeKey = 27;
// How long a minimised window sleeps between looks at the clock and the signals.
constexpr double minimisedWait = 0.1;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One line of the clock's figures (--stats-every), for watching long runs: forward ticks
// follow the music at 60 a second, the clock moves back only when the music restarts, and
// the frames so far tell the frame rate of each stretch of the demo.
void reportClock(double seconds, const FrameLoop& loop) {
  std::printf("clock seconds %.3f ticks %lld music %.3f restarts %d rewinds %lld frames %lld\n", seconds,
              static_cast<long long>(loop.ticksRun()), musicPosition(), musicRestarts(),
              static_cast<long long>(loop.rewinds()), static_cast<long long>(loop.framesRendered()));
  std::fflush(stdout);
}

}  // namespace

int runLive(Registries& registries, const CommandLine& options, const LiveRunExtras& extras) {
  MusicClock clock;
  LoopStats stats;
  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  const auto started = Clock::now();
  double nextClockReport = 0;  // the first line with the first frame
  const FrameLoop* clockSource = nullptr;
  hooks.wallSeconds = [&] { return secondsSince(started); };
  stats.renderScale = windowRenderScale();
  hooks.renderFrame = [&] {
    // Before the frame: the loop renders once its ticks have caught up with the music.
    const double now = secondsSince(started);
    if (options.statsEvery && now >= nextClockReport) {
      reportClock(now, *clockSource);
      // On the schedule, even after a stall longer than the interval.
      nextClockReport = (std::floor(now / *options.statsEvery) + 1) * *options.statsEvery;
    }
    const auto start = Clock::now();
    fitFrameToWindow(registries);
    if (extras.overFrame) {
      drawFrame(registries);
      extras.overFrame();
      swapWindowBuffers();
    } else {
      renderFrame(registries);
    }
    // Kept only for --stats: a run that loops for hours would otherwise grow by every frame.
    if (options.stats) stats.frameMilliseconds.push_back(secondsSince(start) * 1000.0);
    stats.frameShownAt(secondsSince(started));
  };
  FrameLoop loop(clock, registries, hooks);
  clockSource = &loop;

  const StopSignals signals;  // Ctrl-C and SIGTERM end the loop as Escape does
  while (!demo.input.done) {
    ++stats.passes;
    if (quitPosted() || signals.received() != 0) break;  // at once, as the quit message does
    if (pumpWindowEvents()) continue;  // a pass that handled a message does no clock work
    const bool timeUp = options.seconds && secondsSince(started) >= *options.seconds;
    if (!demo.input.active) {
      // Minimised: nothing to tick or draw until restored, so wait for the window instead
      // of polling it, and still end on time.
      if (timeUp || musicFinished()) break;
      stats.stretchEndsAt(secondsSince(started));
      waitForWindowEvents(minimisedWait);
      stats.stretchStartsAt(secondsSince(started));  // a minimised window hides no frozen picture
      continue;
    }
    if (extras.eachPass) extras.eachPass(loop);
    if (timeUp || musicFinished()) {
      demo.input.keys[escapeKey] = true;
      demo.input.keyPressed = true;
    }
    loop.clockWork();
  }
  stats.seconds = secondsSince(started);
  stats.stretchEndsAt(stats.seconds);
  stats.ticks = loop.ticksRun();
  stats.frames = loop.framesRendered();
  if (options.stats) std::printf("%s\n", stats.summary().c_str());
  return signals.received() != 0 ? signals.exitCode() : 0;
}
