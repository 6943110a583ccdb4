// Moving the demo to another time: the editor's jumps, and the screenshot's way to its
// frame. Frames are counted as offline runs count them, 1/60 s of music each; frame n is
// drawn after n ticks.
//
// The picture at a frame is the one a straight run shows there, a run that draws every
// frame from the start: the targets that are never cleared carry translucent trails from
// frame to frame, and under lines that stay where they are (the television, the robot)
// those trails never settle to a value of their own; so it is drawn, exactly, from a full
// snapshot (the simulation with those targets) by drawing every frame from there. A
// snapshot of the simulation alone, stepped to the frame without drawing, gives a picture
// at once that has everything but the trails of the frames before it: the approximate one.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/demo_snapshot.h"
#include "engine/frame_loop.h"
#include "engine/registries.h"
#include "engine/snapshot_store.h"

// The first frame whose music position lies at or after `row` (rows as the tracks read
// the position: seconds / rowDuration).
std::int64_t frameAtRow(double row);

// Where a straight run puts its snapshots: a full one each time this much drawing has been
// done since the last (so that drawing from one to any later frame takes at most about
// that long: the exact picture), and at most this many frames apart; one of the simulation
// once the ticks since the latest snapshot took this long (stepping from it is the
// approximate picture), or this many frames.
struct SnapshotSpacing {
  double drawSecondsBetweenFull = 1.5;
  std::int64_t framesBetweenFull = 240;
  double tickSecondsBetweenAny = 0.15;
  std::int64_t framesBetweenAny = 60;
};

// What a jump needs of a run: make the next frame, drawn or stepped, keep and put back
// snapshots. StraightRun is the demo's; tests give a Seek a run of their own.
class FrameRun {
 public:
  virtual std::int64_t frame() const = 0;
  virtual void draw() = 0;
  virtual void step() = 0;
  virtual void keepSnapshot(bool full) = 0;
  virtual bool restoreLatest(std::int64_t frame, bool full) = 0;
  // The frame of the latest snapshot at or before `frame` (a full one when `full`), or -1.
  virtual std::int64_t latestSnapshot(std::int64_t frame, bool full) const = 0;

 protected:
  ~FrameRun() = default;
};

// The demo's frames made one at a time as a straight offline run makes them, drawn or only
// stepped, the music following (`moveMusicTo` puts it at the start of a frame count); with
// snapshots kept in `store` on the way when asked, and put back from it.
class StraightRun final : public FrameRun {
 public:
  using MoveMusic = std::function<void(std::int64_t frame)>;
  // Built at frame 0 (the demo as built, nothing drawn yet), it keeps the snapshot of frame
  // 0 at once, unless it keeps no snapshots at all.
  StraightRun(Registries& registries, FrameLoop& loop, SnapshotStore& store, RenderTarget* screen,
              MoveMusic moveMusicTo, bool keepSnapshots = true);

  // The next frame made.
  std::int64_t frame() const override { return frame_; }
  // Makes frame() and draws it (onto the screen: the window's back buffer or its stand-in).
  void draw() override;
  // Makes frame() without drawing it.
  void step() override;
  // Keeps a snapshot of now in the store when the spacing says so (`keepSnapshots`), or
  // a full one when `full` is forced.
  void keepSnapshotIfDue();
  // A full snapshot only while the targets are those of a straight run; else one of the
  // simulation.
  void keepSnapshot(bool full) override;
  bool trailsExact() const { return trailsExact_; }
  // When no straight run can be had (a drawing reloaded, the window resized): the state
  // now counts as exact from here on, and a full snapshot of it is kept.
  void startFromHere();
  bool keepSnapshots = true;
  // On the plain path a drawn frame is swapped, as the live run does it; a run that reads
  // its last frame from the back buffer turns that off for it.
  bool swapOnPlainPath = true;
  SnapshotSpacing spacing;

  // Puts back the latest snapshot at or before `frame` (a full one when `full`); false when
  // the store has none that fits.
  bool restoreLatest(std::int64_t frame, bool full) override;
  std::int64_t latestSnapshot(std::int64_t frame, bool full) const override;
  SnapshotScope scope() { return {registries_, loop_, screen_}; }
  Registries& registries() { return registries_; }
  SnapshotStore& store() { return store_; }

 private:
  void makeFrame(bool drawn);

  Registries& registries_;
  FrameLoop& loop_;
  SnapshotStore& store_;
  RenderTarget* screen_;
  MoveMusic moveMusicTo_;
  std::int64_t frame_ = 0;
  double drawnSinceFull_ = 0;  // seconds of drawing since the last full snapshot
  double tickSeconds_ = 0;     // the run's cost so far, as DemoSnapshot counts it
  double drawSeconds_ = 0;
  std::int64_t lastFull_ = 0;
  bool trailsExact_ = false;  // the targets hold what a straight run's hold at this frame
};

// One jump of the running demo, done in slices between the frames the window shows, so
// that the window never stops answering: first the approximate picture (from the latest
// snapshot at or before the target, stepped there), then the exact one (from the latest
// full snapshot, every frame drawn). Its pictures are drawn onto a target that stands in
// for the window; the caller shows that target.
class Seek {
 public:
  enum class Phase { approaching, settling, done, cancelled };
  Seek(FrameRun& run, std::int64_t target);

  // Works for about `seconds` (at least one frame's worth).
  void work(double seconds);
  // Stops where the exact pass has got to: the demo is at that frame, exactly.
  void cancel();
  // A drag on the ruler moves the target while the jump runs: true when this jump goes on
  // towards `target` from where it stands (still stepping to its approximate picture, the
  // target no earlier than that, and no snapshot nearer to it); false when it must start
  // again, as a new jump.
  bool retarget(std::int64_t target);

  Phase phase() const { return phase_; }
  bool finished() const { return phase_ == Phase::done || phase_ == Phase::cancelled; }
  std::int64_t target() const { return target_; }
  // Where the demo stands now: after done, the target.
  std::int64_t frame() const { return run_.frame(); }
  // The exact pass's share done, 0 to 1.
  double progress() const;
  // Set once a picture of the target was drawn: approximate, then exact.
  bool approximateReady() const { return approximateReady_; }
  bool exactReady() const { return phase_ == Phase::done; }
  // The picture to show now changed since the last call.
  bool takeNewPicture();

 private:
  void startSettling();

  FrameRun& run_;
  std::int64_t target_;
  Phase phase_ = Phase::approaching;
  std::int64_t settleFrom_ = 0;
  bool approximateReady_ = false;
  bool newPicture_ = false;
  bool started_ = false;
};

// Moves the demo to `frame` at once (a Seek worked to its end), for callers that can wait.
void seekNow(FrameRun& run, std::int64_t frame);
