// The cost of reading a sync track at the music position: the position read and the
// binary key search with interpolation, on the track with the most keys.
#include <benchmark/benchmark.h>

#include "engine/music.h"
#include "engine/track_registry.h"

namespace {

void trackValueNowJawHeight(benchmark::State& state) {
  createTrackDevice();
  const TrackHandle jawHeight = registerTrack("overlay_JawHeight");
  double seconds = 10.0;
  for (auto _ : state) {
    setOfflineMusicPosition(seconds);
    benchmark::DoNotOptimize(trackValueNow(jawHeight));
    seconds += 0.0137;
    if (seconds > 150.0) seconds = 10.0;
  }
  destroyTrackDevice();
}
BENCHMARK(trackValueNowJawHeight);

}  // namespace
