#include "app/draw_cost_probe.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/demo_content.h"
#include "app/demo_runs.h"
#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "engine/offline_clock.h"
#include "gfx/back_buffer.h"
#include "gfx/gl_state_kept.h"
#include "gfx/plain_path.h"
#include "platform/gl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first frames at a new time pay for what the renderer makes on first use; the
// median of the rest is the frame's cost.
constexpr int warmUpFrames = 2;
constexpr int timedFrames = 3;

// While it lives the frame's targets are new ones of the same size, and the capture's
// stay as they were.
class FrameTargetsSetAside {
 public:
  FrameTargetsSetAside() {
    swapWithKept();
    createFrameTargets();
  }
  ~FrameTargetsSetAside() {
    destroyFrameTargets();
    swapWithKept();
  }
  FrameTargetsSetAside(const FrameTargetsSetAside&) = delete;
  FrameTargetsSetAside& operator=(const FrameTargetsSetAside&) = delete;

 private:
  void swapWithKept() {
    std::swap(sceneTargets[0], kept_[0]);
    std::swap(sceneTargets[1], kept_[1]);
    std::swap(frameTarget, kept_[2]);
    std::swap(outputTarget, kept_[3]);
  }
  RenderTarget kept_[4];
};

double timeFrameAt(Registries& registries, std::int64_t frame, std::vector<std::uint8_t>& pixels) {
  const int width = static_cast<int>(demo.resolution.x);
  const int height = static_cast<int>(demo.resolution.y);
  // The clock stands at the frame's tick, one step of 1/60 s after the tick before.
  demo.clock.tickCount = static_cast<std::int32_t>(frame);
  demo.clock.demoTime = static_cast<float>(static_cast<double>(frame - 1) / 60.0);
  OfflineClock clock(static_cast<double>(frame) / 60.0);
  chooseScenes(registries);  // the first tick updates the scenes of this time
  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  hooks.afterTick = nullptr;  // the music's analysis belongs to the capture
  hooks.renderFrame = [&] {
    drawFrame(registries);
    readBackBuffer(width, height, pixels);
    if (plainPath()) swapWindowBuffers();
    clock.advance();
  };
  FrameLoop loop(clock, registries, hooks);
  std::vector<double> times;
  for (int i = 0; i < warmUpFrames + timedFrames; ++i) {
    const auto start = Clock::now();
    const std::int64_t before = clock.frames();
    while (clock.frames() == before) loop.clockWork();
    if (i >= warmUpFrames) times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

std::vector<CostSample> probeDrawCosts(const Registries& registries, const std::vector<std::int64_t>& frames,
                                       const std::function<bool()>& stopped) {
  std::vector<CostSample> samples;
  if (frames.empty() || registries.scenes.empty()) return samples;
  const DemoState shared = demo;
  const double music = musicPosition();
  {
    const CrtRandomReplay generator(crtState());  // goes on afterwards where it stands now
    const GlStateKept glState(static_cast<int>(demo.resolution.x), static_cast<int>(demo.resolution.y));
    const FrameTargetsSetAside targets;
    DemoContent standIn(registries.mainTracks);
    standIn.registries.fixedScene = registries.fixedScene;
    std::vector<std::uint8_t> pixels;
    for (const std::int64_t frame : frames) {
      if (stopped && stopped()) break;
      samples.push_back({frame, timeFrameAt(standIn.registries, frame, pixels)});
    }
  }  // the stand-in, the probe's targets, then the GL state and the back buffer
  demo = shared;
  setOfflineMusicPosition(music);
  return samples;
}
