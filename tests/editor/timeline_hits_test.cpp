// What the pointer is on: the key nearest to it within reach, and the keys in a box;
// which tracks "the selected tracks" are.
#include "editor/timeline_hits.h"

#include <gtest/gtest.h>

#include "editor/timeline_state.h"

TEST(TimelineHits, TheNearestKeyWithinReach) {
  const SyncTrack track{"a", {{0, 0, 0}, {10, 1, 0}, {11, 2, 0}, {40, 3, 0}}};
  const TimelineView view(0, 0.25);  // four pixels a row
  struct Case {
    double x;
    std::optional<int> row;
  };
  const Case cases[] = {{0, 0}, {3, 0}, {6, std::nullopt}, {39, 10}, {41, 10}, {43, 11}, {47, 11}, {160, 40},
                        {164, 40}, {166, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(keyNear(track, view, c.x), c.row) << c.x;
  // Zoomed out, keys share a pixel.
  EXPECT_EQ(keyNear(track, TimelineView(0, 4), 2.625), 11) << "as near as the one before it: the later one, drawn on top";
}

TEST(TimelineHits, ABoxTakesTheKeysBetweenItsEdges) {
  const SyncTrack a{"a", {{0, 0, 0}, {10, 1, 0}, {20, 2, 0}}};
  const SyncTrack b{"b", {{12, 0, 0}, {30, 1, 0}}};
  const TimelineView view(0, 0.5);
  const std::set<KeyRef> keys = keysBetween({&a, &b}, view, 44, 16);  // rows 8 to 22, either way round
  EXPECT_EQ(keys, (std::set<KeyRef>{{"a", 10}, {"a", 20}, {"b", 12}}));
  EXPECT_TRUE(keysBetween({&a}, view, 22, 38).empty()) << "rows 11 to 19";
}

TEST(TimelineState, TheSelectedTracksArePickedOnesThenThoseWithSelectedKeys) {
  TimelineState state;
  EXPECT_EQ(state.selectedTracks("primaryScene"), std::vector<std::string>{"primaryScene"});
  state.selection.add({"s3_bend", 4});
  state.selection.add({"overlay_Text", 96});
  EXPECT_EQ(state.selectedTracks("primaryScene"), (std::vector<std::string>{"overlay_Text", "s3_bend"}));
  state.pickedTracks = {"TimeSpeed", "transtionMix"};
  EXPECT_EQ(state.selectedTracks("primaryScene"), (std::vector<std::string>{"TimeSpeed", "transtionMix"}));
  EXPECT_TRUE(TimelineState{}.selectedTracks("").empty());
}
