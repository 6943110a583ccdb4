/*
 * Builds the hooks every run shares; the lambda holds its own copy of the TimeSpeed track.
 */
#include "app/demo_runs.h"
#include "engine/music.h"
#include "engine/track_registry.h"

FrameLoop::Hooks demoLoopHooks(const Registries& registries) {
  FrameLoop::Hooks hooks;
  hooks.afterTick = analyseSpectrum;
  hooks.timeSpeedNow = [timeSpeed = registries.mainTracks.timeSpeed] { return trackValueNow(timeSpeed); };
  return hooks;
}
