// The cost of reading a sync track at the music position: the registry lookup, the
// position read and the binary key search with interpolation.
#include <benchmark/benchmark.h>

#include "engine/music.h"
#include "engine/track_registry.h"

namespace {

void trackValueNowJawHeight(benchmark::State& state) {
  createTrackDevice();
  for (const char* name : {"TimeSpeed", "primaryScene", "transtionMix", "overlay_JawHeight", "overlay_Text"}) {
    registerTrack(name);
  }
  double seconds = 10.0;
  for (auto _ : state) {
    setOfflineMusicPosition(seconds);
    benchmark::DoNotOptimize(trackValueNow("overlay_JawHeight"));
    seconds += 0.0137;
    if (seconds > 150.0) seconds = 10.0;
  }
  destroyTrackDevice();
}
BENCHMARK(trackValueNowJawHeight);

}  // namespace
