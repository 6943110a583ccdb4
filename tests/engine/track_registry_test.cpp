// A track's value now: the row the music has reached, read from the registered track; a
// name that was never registered ends the program.
#include "engine/track_registry.h"

#include <gtest/gtest.h>

#include "core/demo_state.h"
#include "engine/music.h"
#include "support/memory_tracks.h"

TEST(TrackRegistry, ValueNowIsTheTrackAtTheMusicsRowAndAnUnknownNameExits) {
  useMemoryTracks();
  // A ramp whose value is its row, and a step that holds at row 120.
  setMemoryTrack("ramp", {{0, 0, 1}, {2000, 2000, 0}});
  setMemoryTrack("step", {{0, 5, 0}, {120, 7, 0}});
  const TrackHandle ramp = registerTrack("ramp");
  const TrackHandle step = registerTrack("step");
  for (const double seconds : {0.0, 0.5, 9.6774187, 100.25, 156.774}) {
    setOfflineMusicPosition(seconds);
    const double row = seconds / static_cast<double>(rowDuration);
    EXPECT_FLOAT_EQ(trackValueNow(ramp), static_cast<float>(row)) << seconds << " s";
  }
  setOfflineMusicPosition(static_cast<double>(rowDuration) * 119.9);
  EXPECT_EQ(trackValueNow(step), 5.0f);
  setOfflineMusicPosition(static_cast<double>(rowDuration) * 120.0);
  EXPECT_EQ(trackValueNow(step), 7.0f) << "row 120 begins 120 rows of 1/12.4 s in";

  EXPECT_EXIT(trackNamed("Ramp"), testing::ExitedWithCode(1), "\"Ramp\" was never registered");
  destroyTrackDevice();
}
