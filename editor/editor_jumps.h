// The editor's jumps through time. A jump shows an approximate picture of its row at once
// and then the exact one (the picture of a straight run), worked out in slices between the
// frames the window shows, so the panel never stops answering; Escape stops it where it
// has got to. While the demo stands paused and no jump runs, the same straight run goes on
// in the background towards the end of the music, so that later jumps find a snapshot
// near them: first stepping the simulation alone (for the approximate pictures), then
// drawing from the last exact snapshot (for the exact ones).
//
// The straight run draws onto a target that stands in for the window (the back buffer it
// blends over is part of its state); the window shows a copy of the last picture worth
// showing until the jump is done, and then the demo plays on from the exact state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/demo_snapshot.h"
#include "engine/seeking.h"
#include "engine/snapshot_store.h"

class EditorJumps {
 public:
  explicit EditorJumps(Registries& registries, std::size_t capBytes = SnapshotStore::defaultCapBytes);
  ~EditorJumps();
  EditorJumps(const EditorJumps&) = delete;
  EditorJumps& operator=(const EditorJumps&) = delete;

  // Called by the session before each pass of the loop (the first call takes the snapshot
  // of frame 0). True when the pass belongs to a jump or to the background run: then the
  // loop must not tick or draw, and the caller shows showPicture() and the panel.
  bool pass(FrameLoop& loop, bool paused);
  void jump(std::int64_t frame);
  // A shader or drawing of the folder was loaded again: the snapshots after frame 0 (after
  // a drawing, all of them) show what the old one made.
  void contentReloaded(bool drawings);
  // Stops the jump where it is (Escape); false when none runs.
  bool cancel();

  bool jumping() const { return seek_.has_value(); }
  // The exact picture's share done, 0 to 1, while jumping.
  double progress() const { return seek_ ? seek_->progress() : 0.0; }
  // The picture the window shows while jumping: copied onto the window's back buffer.
  void showPicture();
  // One line for the panel: the jump's state and progress, the snapshots and their memory.
  std::string statusLine() const;
  const SnapshotStore& store() const { return store_; }
  // The jump running, if any (the benchmark watches its pictures).
  const Seek* seek() const { return seek_ ? &*seek_ : nullptr; }
  // Every snapshot but that of frame 0: as a session that has just begun (the benchmark).
  void forgetSnapshots() { store_.forgetFrom(1); }
  // Frames the background run has made so far.
  std::int64_t backgroundFrames() const { return backgroundFrames_; }

 private:
  void makeTargets();
  void finishJump(FrameLoop& loop);
  void startBackground();
  void stopBackground();
  // With no full snapshot left (a drawing reloaded, a new size) the demo as it stands
  // becomes the one the jumps go from.
  void startFromHereWhenNeeded();

  Registries& registries_;
  SnapshotStore store_;
  RenderTarget screen_;  // the straight run's stand-in for the window's back buffer
  RenderTarget shown_;   // what the window shows while the straight run works
  FrameLoop* loop_ = nullptr;
  std::optional<StraightRun> run_;
  std::optional<Seek> seek_;
  // The live demo while the background run has the scenes: put back when it stops.
  std::optional<DemoSnapshot> live_;
  double liveSeconds_ = 0;  // the music's position then
  std::int64_t backgroundFrames_ = 0;
  std::string lastJump_;
  std::optional<std::int64_t> pending_;
};
