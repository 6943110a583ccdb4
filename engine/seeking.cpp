#include "engine/seeking.h"

#include <algorithm>
#include <cmath>

#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "gfx/plain_path.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// An approximate picture is not worth its steps when the exact one is this close.
constexpr std::int64_t approximateOnlyBeyond = 5;

}  // namespace

std::int64_t frameAtRow(double row) {
  // Rows do not fall on frames; take the first frame that the tracks read as this row.
  auto rowOf = [](std::int64_t frame) { return static_cast<double>(frame) / 60.0 / static_cast<double>(rowDuration); };
  std::int64_t frame = static_cast<std::int64_t>(std::floor(row * static_cast<double>(rowDuration) * 60.0)) - 1;
  if (frame < 0) frame = 0;
  while (rowOf(frame) < row) ++frame;
  return frame;
}

// [StraightRun]

StraightRun::StraightRun(Registries& registries, FrameLoop& loop, SnapshotStore& store, RenderTarget* screen,
                         MoveMusic moveMusicTo, bool keep)
    : keepSnapshots(keep),
      registries_(registries),
      loop_(loop),
      store_(store),
      screen_(screen),
      moveMusicTo_(std::move(moveMusicTo)) {
  frame_ = demo.clock.tickCount;
  moveMusicTo_(frame_);
  // Built and not yet drawn, the targets are those a straight run starts with: every jump
  // back can go there.
  trailsExact_ = frame_ == 0;
  if (keepSnapshots && trailsExact_ && !store_.has(0, true)) keepSnapshot(true);
}

void StraightRun::makeFrame(bool drawn) {
  bool made = false;
  double drawSeconds = 0;
  const std::int64_t frame = frame_;
  const auto passStart = Clock::now();
  auto previous = loop_.replaceRenderFrame([&] {
    made = true;
    if (!drawn) {
      stepFrameWithoutDrawing(registries_, static_cast<double>(frame + 1) / 60.0);
      return;
    }
    const auto start = Clock::now();
    if (screen_ != nullptr) {
      screen_->bind();
      drawFrame(registries_);
      screen_->unbind();
    } else if (plainPath() && swapOnPlainPath) {
      renderFrame(registries_);  // as the live run draws it, swap and all
    } else {
      drawFrame(registries_);  // the hidden window needs no swap
    }
    drawSeconds = secondsSince(start);
  });
  // One pass ticks and makes the frame; a pass that only rewinds (the music's restart)
  // comes before it.
  while (!made) loop_.clockWork();
  loop_.replaceRenderFrame(std::move(previous));
  ++frame_;
  moveMusicTo_(frame_);
  drawnSinceFull_ += drawSeconds;
  drawSeconds_ += drawSeconds;
  tickSeconds_ += secondsSince(passStart) - drawSeconds;
  // A stepped frame leaves the targets behind; only a full snapshot put back gives a drawn
  // run the trails of a straight one again.
  if (!drawn) trailsExact_ = false;
  if (keepSnapshots) keepSnapshotIfDue();
}

void StraightRun::draw() { makeFrame(true); }

void StraightRun::step() { makeFrame(false); }

void StraightRun::startFromHere() {
  // The loop has made the frame of its tick count: the next is the one after.
  frame_ = demo.clock.tickCount + 1;
  moveMusicTo_(frame_);
  trailsExact_ = true;
  lastFull_ = frame_;
  DemoSnapshot snapshot = takeSnapshot(scope(), frame_, true, nullptr);
  snapshot.tickSeconds = tickSeconds_;
  snapshot.drawSeconds = drawSeconds_;
  store_.add(std::move(snapshot));
}

void StraightRun::keepSnapshotIfDue() {
  if (store_.has(frame_, true)) {
    lastFull_ = frame_;
    drawnSinceFull_ = 0;
    return;
  }
  const bool fullDue = trailsExact_ && frame_ > lastFull_ &&
                       (drawnSinceFull_ >= spacing.drawSecondsBetweenFull || frame_ - lastFull_ >= spacing.framesBetweenFull);
  if (fullDue) {
    keepSnapshot(true);
    return;
  }
  if (store_.has(frame_, false)) return;
  const DemoSnapshot* before = store_.latestAtOrBefore(frame_, false);
  if (before == nullptr || frame_ - before->frame >= spacing.framesBetweenAny ||
      tickSeconds_ - before->tickSeconds >= spacing.tickSecondsBetweenAny) {
    keepSnapshot(false);
  }
}

void StraightRun::keepSnapshot(bool full) {
  full = full && trailsExact_;
  const DemoSnapshot* previous = store_.latestAtOrBefore(frame_, full);
  DemoSnapshot snapshot = takeSnapshot(scope(), frame_, full, previous);
  snapshot.tickSeconds = tickSeconds_;
  snapshot.drawSeconds = drawSeconds_;
  store_.add(std::move(snapshot));
  if (full) {
    lastFull_ = frame_;
    drawnSinceFull_ = 0;
  }
}

bool StraightRun::restoreLatest(std::int64_t frame, bool full) {
  const DemoSnapshot* snapshot = store_.latestAtOrBefore(frame, full);
  if (snapshot == nullptr) return false;
  moveMusicTo_(snapshot->frame);
  if (!restoreSnapshot(scope(), *snapshot)) {
    store_.forgetFrom(snapshot->frame);  // of content that is gone
    return restoreLatest(frame, full);
  }
  frame_ = snapshot->frame;
  tickSeconds_ = snapshot->tickSeconds;
  drawSeconds_ = snapshot->drawSeconds;
  // A scene shown alone is chosen before the first tick, as the program does for --scene.
  if (frame_ == 0 && registries_.fixedScene >= 0) chooseScenes(registries_);
  drawnSinceFull_ = 0;
  trailsExact_ = snapshot->full();
  lastFull_ = snapshot->full() ? frame_ : lastFull_;
  return true;
}

std::int64_t StraightRun::latestSnapshot(std::int64_t frame, bool full) const {
  const DemoSnapshot* snapshot = store_.latestAtOrBefore(frame, full);
  return snapshot != nullptr ? snapshot->frame : -1;
}

// [Seek]

Seek::Seek(FrameRun& run, std::int64_t target) : run_(run), target_(std::max<std::int64_t>(target, 0)) {}

void Seek::startSettling() {
  phase_ = Phase::settling;
  if (!run_.restoreLatest(target_, true)) phase_ = Phase::cancelled;  // no full snapshot: nothing exact to go from
  settleFrom_ = run_.frame();
}

void Seek::work(double seconds) {
  const auto start = Clock::now();
  if (!started_) {
    started_ = true;
    const std::int64_t full = run_.latestSnapshot(target_, true);
    const std::int64_t any = run_.latestSnapshot(target_, false);
    const bool worthIt = full < 0 || target_ - full > approximateOnlyBeyond;
    if (any < 0 || !worthIt) {
      startSettling();
    } else {
      run_.restoreLatest(target_, false);
    }
  }
  do {
    if (phase_ == Phase::approaching) {
      if (run_.frame() < target_) {
        run_.step();
        continue;
      }
      run_.draw();  // the frame at the target, over whatever trails the targets hold
      approximateReady_ = true;
      newPicture_ = true;
      startSettling();
      return;  // the caller shows it before the exact pass takes its place
    }
    if (phase_ == Phase::settling) {
      if (run_.frame() < target_) {
        run_.draw();
        continue;
      }
      run_.keepSnapshot(true);  // the next jump near here starts at once
      phase_ = Phase::done;
      newPicture_ = true;
      return;
    }
    return;
  } while (secondsSince(start) < seconds);
}

void Seek::cancel() {
  if (finished()) return;
  // Steps of the approximate picture leave a state no straight run has.
  if (phase_ == Phase::approaching) run_.restoreLatest(std::min(run_.frame(), target_), true);
  phase_ = Phase::cancelled;
}

bool Seek::retarget(std::int64_t target) {
  target = std::max<std::int64_t>(target, 0);
  if (!started_) {
    target_ = target;
    return true;
  }
  if (phase_ != Phase::approaching || target < run_.frame()) return false;
  if (run_.latestSnapshot(target, false) > run_.frame()) return false;
  target_ = target;
  return true;
}

double Seek::progress() const {
  if (phase_ == Phase::done) return 1.0;
  if (phase_ != Phase::settling || target_ <= settleFrom_) return 0.0;
  return static_cast<double>(run_.frame() - settleFrom_) / static_cast<double>(target_ - settleFrom_);
}

bool Seek::takeNewPicture() {
  const bool fresh = newPicture_;
  newPicture_ = false;
  return fresh;
}

void seekNow(FrameRun& run, std::int64_t frame) {
  Seek seek(run, frame);
  while (!seek.finished()) seek.work(1e9);
}
