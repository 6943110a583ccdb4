// How an offline run (a screenshot, a capture from a later time) reaches its first frame:
// as a straight run, every frame drawn, so its picture is that of a run from frame 0; from
// the latest full snapshot on disk at or before that frame which an earlier run of the same
// key left, when one fits. On its way it leaves a snapshot on disk after each stretch of
// drawing and one at the frame reached, for the runs after it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/seeking.h"
#include "engine/snapshot_cache.h"

// `run` keeps no snapshots of its own (its store is the cache's stand-in). False when
// `stopped` said so on the way; the run then stands where it got to.
bool reachFrameOffline(StraightRun& run, std::optional<SnapshotCache>& cache, std::int64_t frame,
                       const std::function<bool()>& stopped = {});
