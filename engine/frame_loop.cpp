#include "engine/frame_loop.h"

#include <cmath>

#include "core/demo_state.h"

namespace {

constexpr int escapeKey = 27;
constexpr float minimumStep = 0.000001f;

}  // namespace

FrameLoop::FrameLoop(PositionSource& clock, Registries& registries, Hooks hooks)
    : clock_(clock), registries_(registries), hooks_(std::move(hooks)) {
  if (hooks_.wallSeconds) lastFrameEnd_ = hooks_.wallSeconds();
}

void FrameLoop::clockWork() {
  // Escape ends the loop after this pass; any key clears the pressed flag.
  if (demo.input.keyPressed) {
    if (demo.input.keys[escapeKey]) {
      demo.input.done = true;
      demo.input.keys[escapeKey] = false;
    }
    demo.input.keyPressed = false;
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
  const FrameChoice& frame = demo.frame;
  if (frame.primaryIndex >= 0 && frame.primaryIndex < count) scenes[frame.primaryIndex]->update();
  if (frame.secondaryIndex >= 0 && frame.secondaryIndex < count) scenes[frame.secondaryIndex]->update();
}

void FrameLoop::forwardStep(double musicTime) {
  // "Is a tick due?" and "has the clock caught up?" both compare the music with the
  // tick's time as a double. Asked in float and in double, they left positions between
  // the two roundings where neither happened, and an offline clock, which moves only when
  // a frame is drawn, stood still there for ever.
  const double tickTime = demo.clock.tickCount / 60.0;
  if (musicTime > tickTime) {
    const auto t = static_cast<float>(tickTime);
    previousDemoTime_ = demo.clock.demoTime;
    demo.clock.demoTime = t;
    demo.clock.deltaTime = std::max(t - previousDemoTime_, minimumStep);
    if (hooks_.timeSpeedNow) demo.clock.timeSpeed = hooks_.timeSpeedNow();
    updateSelectedScenes();
    ++demo.clock.tickCount;
    ++ticks_;
    // The bass integrates per tick, so bass-driven motion does not depend on the frame rate.
    if (hooks_.afterTick) hooks_.afterTick();
  }
  // Render once the clock has caught up with the music, or when ticks that cost about as
  // much as the music advances would otherwise keep the picture frozen.
  if (!(musicTime > demo.clock.tickCount / 60.0) || frameOverdue()) {
    if (hooks_.renderFrame) hooks_.renderFrame();
    ++frames_;
    if (hooks_.wallSeconds) lastFrameEnd_ = hooks_.wallSeconds();
  }
}

bool FrameLoop::frameOverdue() const {
  return hooks_.wallSeconds && hooks_.wallSeconds() - lastFrameEnd_ >= longestTickingBetweenFrames;
}

void FrameLoop::rewind(double musicTime) {
  ++rewinds_;
  // All steps back to the new position run in this one pass, with no frame between.
  do {
    const auto t = static_cast<float>(demo.clock.tickCount / 60.0);
    previousDemoTime_ = demo.clock.demoTime;
    demo.clock.demoTime = t;
    const float d = t - previousDemoTime_;
    demo.clock.deltaTime = std::fabs(d) >= minimumStep ? d : minimumStep;
    updateSelectedScenes();
    if (demo.clock.tickCount > 0) --demo.clock.tickCount;
    ++rewindSteps_;
    // At tick 0 the clock cannot go lower; stop even if the position reads below zero.
    if (demo.clock.tickCount == 0 && demo.clock.demoTime == 0.0f && previousDemoTime_ == 0.0f) break;
  } while (static_cast<double>(previousDemoTime_) > musicTime);
}
