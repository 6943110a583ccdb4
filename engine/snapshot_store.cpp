#include "engine/snapshot_store.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/music.h"
#include "engine/seeking.h"

SnapshotStore::SnapshotStore(std::size_t capBytes) : capBytes_(capBytes) {}

void SnapshotStore::add(DemoSnapshot snapshot) {
  const std::int64_t frame = snapshot.frame;
  auto it = snapshots_.find(frame);
  // A full snapshot replaces one of the simulation alone; never the other way round.
  if (it != snapshots_.end() && it->second.full() && !snapshot.full()) return;
  snapshots_[frame] = std::move(snapshot);
  thinOut();
}

const DemoSnapshot* SnapshotStore::latestAtOrBefore(std::int64_t frame, bool full) const {
  auto it = snapshots_.upper_bound(frame);
  while (it != snapshots_.begin()) {
    --it;
    if (!full || it->second.full()) return &it->second;
  }
  return nullptr;
}

bool SnapshotStore::has(std::int64_t frame, bool full) const {
  auto it = snapshots_.find(frame);
  return it != snapshots_.end() && (!full || it->second.full());
}

void SnapshotStore::forgetFrom(std::int64_t frame) { snapshots_.erase(snapshots_.lower_bound(frame), snapshots_.end()); }

std::size_t SnapshotStore::fullCount() const {
  return static_cast<std::size_t>(
      std::count_if(snapshots_.begin(), snapshots_.end(), [](const auto& entry) { return entry.second.full(); }));
}

std::size_t SnapshotStore::bytes() const {
  std::set<const std::vector<std::uint8_t>*> seen;
  std::size_t total = 0;
  auto count = [&](const SavedBytes& piece) {
    if (piece && seen.insert(piece.get()).second) total += piece->capacity();
  };
  for (const auto& [frame, snapshot] : snapshots_) {
    for (const SavedBytes& piece : snapshot.owners) count(piece);
    for (const SavedBytes& piece : snapshot.surfaces) count(piece);
  }
  return total;
}

void SnapshotStore::thinOut() {
  while (snapshots_.size() > 2 && bytes() > capBytes_) {
    // The snapshot whose removal leaves the smallest gap, in what a jump pays: the frames
    // (and the ticks' seconds) to step from the snapshot before, and for a full one the
    // drawing from the full one before. Frame 0 and the newest stay.
    auto best = snapshots_.end();
    double bestScore = 0;
    for (auto it = std::next(snapshots_.begin()); std::next(it) != snapshots_.end(); ++it) {
      const DemoSnapshot& before = std::prev(it)->second;
      const DemoSnapshot& after = std::next(it)->second;
      double score = std::max(static_cast<double>(after.frame - before.frame) / 60.0,
                              (after.tickSeconds - before.tickSeconds) / 0.15);
      if (it->second.full()) {
        auto fullBefore = std::prev(it);
        while (fullBefore != snapshots_.begin() && !fullBefore->second.full()) --fullBefore;
        auto fullAfter = std::next(it);
        while (fullAfter != snapshots_.end() && !fullAfter->second.full()) ++fullAfter;
        // The last full one is what every jump past it draws from (the ones of the
        // simulation after it may be ahead of a straight run still drawing towards them).
        if (fullAfter == snapshots_.end()) continue;
        score = std::max(score, (fullAfter->second.drawSeconds - fullBefore->second.drawSeconds) / 1.5);
      }
      if (best == snapshots_.end() || score < bestScore) {
        best = it;
        bestScore = score;
      }
    }
    if (best == snapshots_.end()) break;
    snapshots_.erase(best);
  }
}

double firstRowChanged(const std::vector<SyncKey>& before, const std::vector<SyncKey>& after) {
  const std::size_t common = std::min(before.size(), after.size());
  std::size_t i = 0;
  while (i < common && before[i] == after[i]) ++i;
  if (i == common && before.size() == after.size()) return -1;
  // Values change from the key before the first that differs: it interpolates towards it.
  return i == 0 ? 0.0 : static_cast<double>(before[i - 1].row);
}

void SnapshotStore::followContent(const std::map<std::string, SyncTrack*>& tracks, int fixedScene, int width,
                                  int height) {
  if (width_ < 0) {
    // The first look: the snapshots so far are of this content.
    fixedScene_ = fixedScene;
    width_ = width;
    height_ = height;
    for (const auto& [name, track] : tracks) tracksSeen_[name] = track->keys;
    return;
  }
  if (width != width_ || height != height_) {
    snapshots_.clear();
  } else if (fixedScene != fixedScene_) {
    forgetFrom(1);  // the demo as built is frame 0 of a run with any scene alone
  }
  if (fixedScene != fixedScene_ || width != width_ || height != height_) {
    fixedScene_ = fixedScene;
    width_ = width;
    height_ = height;
  }
  double firstRow = -1;
  for (const auto& [name, track] : tracks) {
    auto seen = tracksSeen_.find(name);
    if (seen == tracksSeen_.end()) {
      if (!snapshots_.empty()) firstRow = 0;  // a track the snapshots did not know
      tracksSeen_[name] = track->keys;
      continue;
    }
    const double row = firstRowChanged(seen->second, track->keys);
    if (row < 0) continue;
    firstRow = firstRow < 0 ? row : std::min(firstRow, row);
    seen->second = track->keys;
  }
  if (firstRow < 0) return;
  // A frame reads its tracks at its own position; past the end of the music the rows come
  // round again from row 120.
  std::int64_t frame = std::max<std::int64_t>(frameAtRow(firstRow) - 1, 0);
  const auto musicFrames = static_cast<std::int64_t>(std::floor(musicLength() * 60.0));
  if (musicFrames > 0) frame = std::min(frame, musicFrames);
  forgetFrom(std::max<std::int64_t>(frame, 1));
}
