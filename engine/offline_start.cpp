#include "engine/offline_start.h"

#include <chrono>

#include "core/warning.h"

namespace {

using Clock = std::chrono::steady_clock;

// A snapshot goes to disk after each such stretch of drawing: the next run of the same key
// draws at most that long before its own first frame.
constexpr double cachedDrawSeconds = 5.0;

}  // namespace

bool reachFrameOffline(StraightRun& run, std::optional<SnapshotCache>& cache, std::int64_t frame,
                       const std::function<bool()>& stopped) {
  if (cache) {
    const std::int64_t from = run.frame();
    // Where the run stands, to go back to when a snapshot that read back whole does not
    // fit the content after all (it is put back only in part).
    run.keepSnapshot(true);
    for (std::int64_t kept : cache->framesAtOrBefore(frame)) {
      if (kept <= from) break;
      std::optional<DemoSnapshot> snapshot = cache->read(kept);
      if (!snapshot) continue;
      run.store().add(std::move(*snapshot));
      if (run.restoreLatest(kept, true) && run.frame() == kept) break;
    }
    if (run.frame() > 0) {
      inform("starting at %.3f s from a snapshot in %s", static_cast<double>(run.frame()) / 60.0,
             cache->folder().string().c_str());
    }
  }
  double drawnSinceKept = 0;
  while (run.frame() < frame) {
    if (stopped && stopped()) return false;
    const auto start = Clock::now();
    run.draw();
    drawnSinceKept += std::chrono::duration<double>(Clock::now() - start).count();
    if (cache && drawnSinceKept >= cachedDrawSeconds) {
      cache->keep(takeSnapshot(run.scope(), run.frame(), true));
      drawnSinceKept = 0;
    }
  }
  if (cache && drawnSinceKept > 0) cache->keep(takeSnapshot(run.scope(), run.frame(), true));
  return true;
}
