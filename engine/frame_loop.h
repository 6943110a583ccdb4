// The fixed-step clock of the frame loop: 60 ticks per second locked to a music
// position. One call of clockWork() is the clock half of one loop pass; the window's
// event pump is the other half and lives with the window.
#pragma once

#include <cstdint>
#include <functional>

#include "core/position_source.h"
#include "engine/registries.h"

class FrameLoop {
 public:
  struct Hooks {
    std::function<void()> renderFrame;      // draws one frame
    std::function<void()> afterTick;        // spectrum analysis, once per forward tick
    std::function<float()> timeSpeedNow;    // value of track "TimeSpeed"
    // Seconds of wall time, for live runs: while the ticks are behind the music, a frame
    // is still drawn once this much time has gone on ticks since the last one. Without
    // it the loop draws only when caught up, as offline runs need.
    std::function<double()> wallSeconds;
  };

  // Wall time the ticks may take between two frames while they are behind the music.
  static constexpr double longestTickingBetweenFrames = 0.1;

  FrameLoop(PositionSource& clock, Registries& registries, Hooks hooks);

  // Key check, then one forward step or a whole rewind.
  void clockWork();

  // Puts another way of rendering a frame in place (stepping through time without
  // drawing) and returns the one it replaces.
  std::function<void()> replaceRenderFrame(std::function<void()> renderFrame) {
    std::swap(hooks_.renderFrame, renderFrame);
    return renderFrame;
  }

  std::int64_t ticksRun() const { return ticks_; }
  std::int64_t framesRendered() const { return frames_; }
  std::int64_t rewindSteps() const { return rewindSteps_; }
  // Passes that moved the clock back (each runs all the steps of one jump).
  std::int64_t rewinds() const { return rewinds_; }
  float previousDemoTime() const { return previousDemoTime_; }

 private:
  void forwardStep(double musicTime);
  void rewind(double musicTime);
  void updateSelectedScenes();
  bool frameOverdue() const;

  PositionSource& clock_;
  Registries& registries_;
  Hooks hooks_;
  float previousDemoTime_ = 0;  // demoTime before the most recent tick
  double lastFrameEnd_ = 0;     // wall time when the last frame was drawn (or the loop began)
  std::int64_t ticks_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t rewindSteps_ = 0;
  std::int64_t rewinds_ = 0;
};
