#include "engine/frame_loop.h"

#include <cmath>

#include "core/demo_state.h"

namespace {

constexpr int escapeKey = 27;
constexpr float minimumStep = 0.000001f;

}  // namespace

FrameLoop::FrameLoop(PositionSource& clock, Registries& registries, Hooks hooks)
    : clock_(clock), registries_(registries), hooks_(std::move(hooks)) {}

void FrameLoop::clockWork() {
  // Escape ends the loop after this pass; any key clears the pressed flag.
  if (keyPressed) {
    if (keys[escapeKey]) {
      done = true;
      keys[escapeKey] = false;
    }
    keyPressed = false;
  }

  const double musicTime = clock_.position();
  if (static_cast<double>(previousDemoTime_) > musicTime) {
    rewind(musicTime);
  } else {
    forwardStep(musicTime);
  }
}

void FrameLoop::updateSelectedScenes() {
  auto& scenes = registries_.scenes;
  const auto count = static_cast<std::int32_t>(scenes.size());
  if (primaryIndex >= 0 && primaryIndex < count) scenes[primaryIndex]->update();
  if (secondaryIndex >= 0 && secondaryIndex < count) scenes[secondaryIndex]->update();
}

void FrameLoop::forwardStep(double musicTime) {
  const auto t = static_cast<float>(tickCount / 60.0);
  if (musicTime > t) {
    previousDemoTime_ = demoTime;
    demoTime = t;
    deltaTime = std::max(t - previousDemoTime_, minimumStep);
    if (hooks_.timeSpeedNow) timeSpeed = hooks_.timeSpeedNow();
    updateSelectedScenes();
    ++tickCount;
    ++ticks_;
    // The bass integrates per tick, so bass-driven motion does not depend on the frame rate.
    if (hooks_.afterTick) hooks_.afterTick();
  }
  // Render only once the clock has caught up with the music.
  if (!(musicTime > tickCount / 60.0)) {
    if (hooks_.renderFrame) hooks_.renderFrame();
    ++frames_;
  }
}

void FrameLoop::rewind(double musicTime) {
  ++rewinds_;
  // All steps back to the new position run in this one pass, with no frame between.
  do {
    const auto t = static_cast<float>(tickCount / 60.0);
    previousDemoTime_ = demoTime;
    demoTime = t;
    const float d = t - previousDemoTime_;
    deltaTime = std::fabs(d) >= minimumStep ? d : minimumStep;
    updateSelectedScenes();
    if (tickCount > 0) --tickCount;
    ++rewindSteps_;
    // At tick 0 the clock cannot go lower; stop even if the position reads below zero.
    if (tickCount == 0 && demoTime == 0.0f && previousDemoTime_ == 0.0f) break;
  } while (static_cast<double>(previousDemoTime_) > musicTime);
}
