// Provisional clock until the audio layer plays the soundtrack.
#include "app/music.h"

#include "app/wall_clock.h"

namespace {
WallClock* wallClock = nullptr;
double offlinePosition = 0;
bool offlineMode = false;
}  // namespace

// The second argument is ignored. In offline mode musicPosition returns only what
// setOfflineMusicPosition last stored.
void openMusic(bool offline, bool) { offlineMode = offline; }
void startMusic() {
  delete wallClock;
  // Each call replaces the clock, so the live position counts from the latest start.
  wallClock = new WallClock;
}
void closeMusic() {
  delete wallClock;
  wallClock = nullptr;
}
double musicPosition() {
  if (offlineMode) return offlinePosition;
  // The live position is 0 before startMusic and after closeMusic.
  return wallClock != nullptr ? wallClock->position() : 0.0;
}
void setOfflineMusicPosition(double seconds) { offlinePosition = seconds; }
void onMusicEnd() {}
void analyseSpectrum() {}
bool musicFinished() { return false; }
