// The snapshots of one run, by frame, within a cap in bytes. Over the cap, older
// snapshots are thinned out: the one whose neighbours lie closest together (in frames, in
// the seconds their ticks took and, for full ones, in the seconds of drawing between them)
// goes first, so that what is left stays spread over the whole time for a jump's two
// pictures, and the snapshot of frame 0 stays.
//
// Snapshots hold the state a given content makes. The store keeps a copy of every track's
// keys as they were when its snapshots were taken; once they differ (an edit, a reload),
// the snapshots from the first row the change reaches on are dropped. The scene shown alone
// drops all but frame 0 (the demo as built, before any tick); another size drops them all.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/sync_tracks.h"
#include "engine/demo_snapshot.h"

class SnapshotStore {
 public:
  explicit SnapshotStore(std::size_t capBytes = defaultCapBytes);

  // 256 MB: the whole extended cut at 640x360, spread as the seeks need it.
  static constexpr std::size_t defaultCapBytes = std::size_t{256} << 20;

  void add(DemoSnapshot snapshot);
  // The latest snapshot at or before `frame`; a full one when `full`. Null when none.
  const DemoSnapshot* latestAtOrBefore(std::int64_t frame, bool full) const;
  bool has(std::int64_t frame, bool full) const;

  // Drops every snapshot of `frame` and later.
  void forgetFrom(std::int64_t frame);
  void clear() { snapshots_.clear(); }

  // Compares the tracks with those the snapshots were made with and drops what a change
  // reaches (see above). `fixedScene` and the target size must match too.
  void followContent(const std::map<std::string, SyncTrack*>& tracks, int fixedScene, int width, int height);

  std::size_t count() const { return snapshots_.size(); }
  std::size_t fullCount() const;
  // Bytes held, each shared piece counted once.
  std::size_t bytes() const;
  std::size_t capBytes() const { return capBytes_; }
  const std::map<std::int64_t, DemoSnapshot>& snapshots() const { return snapshots_; }

 private:
  void thinOut();

  std::size_t capBytes_;
  std::map<std::int64_t, DemoSnapshot> snapshots_;
  std::map<std::string, std::vector<SyncKey>> tracksSeen_;
  int fixedScene_ = -1;
  int width_ = -1;
  int height_ = -1;
};

// The earliest row at which two key lists of one track give different values, or -1 when
// they give the same everywhere.
double firstRowChanged(const std::vector<SyncKey>& before, const std::vector<SyncKey>& after);
