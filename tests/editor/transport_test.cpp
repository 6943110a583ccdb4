// The transport's arithmetic and the panel's grouping of the tracks, without a window.
#include "editor/transport.h"

#include <gtest/gtest.h>

#include "core/demo_state.h"
#include "editor/track_groups.h"

// Forward goes to the next multiple of the step strictly above the row, and back goes to the one
// strictly below. For example, 100.2 with step 8 goes to 104 or 96, and 104.0 exactly goes on to
// 112. Going back from 0.4 with step 1, or from 3 with step 32, ends at 0.
TEST(Transport, StepsGoToTheNextOrPreviousMultipleOfTheStep) {
  const struct {
    double row;
    int step;
    bool forward;
    int expected;
  } cases[] = {
      {96.0, 1, true, 97},    {96.7, 1, true, 97},   {96.0, 1, false, 95},  {96.7, 1, false, 95},
      {100.2, 8, true, 104},  {104.0, 8, true, 112}, {100.2, 8, false, 96}, {96.0, 8, false, 88},
      {100.0, 32, true, 128}, {96.0, 32, false, 64}, {0.4, 1, false, 0},    {3.0, 32, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(steppedRow(c.row, c.step, c.forward), c.expected)
        << c.row << (c.forward ? " forward " : " back ") << c.step;
  }
}

TEST(Transport, PlaceCountsRowsBeatsAndBars) {
  // 64 rows give beat 8 and bar 2, which fits 8 rows a beat and 4 beats a bar.
  const MusicPlace place = placeAt(64 * static_cast<double>(rowDuration));
  EXPECT_NEAR(place.row, 64.0, 1e-9);
  EXPECT_NEAR(place.beat, 8.0, 1e-9);
  EXPECT_NEAR(place.bar, 2.0, 1e-9);
}

TEST(TrackGroups, MainThenOverlayThenOneGroupAScene) {
  // The main tracks come out as TimeSpeed, primaryScene, transtionMix whatever their input order.
  // Scene groups are ordered by number (2, 7, 10), not as text, where s10 would come before s2. A
  // name that fits no group goes to other, which is last.
  const std::vector<TrackGroup> groups = groupTracks({"s7_currentPoint", "overlay_Text", "transtionMix", "TimeSpeed",
                                                      "s2_scanlineHue", "primaryScene", "s2_scanlineWidth", "s10_x",
                                                      "odd"});
  ASSERT_EQ(groups.size(), 6u);
  EXPECT_EQ(groups[0].title, "main");
  EXPECT_EQ(groups[0].tracks, (std::vector<std::string>{"TimeSpeed", "primaryScene", "transtionMix"}));
  EXPECT_EQ(groups[1].title, "overlay");
  EXPECT_EQ(groups[2].title, "Scene2");
  EXPECT_EQ(groups[2].tracks, (std::vector<std::string>{"s2_scanlineHue", "s2_scanlineWidth"}));
  EXPECT_EQ(groups[3].title, "Scene7");
  EXPECT_EQ(groups[4].title, "Scene10");
  EXPECT_EQ(groups[5].title, "other");
  EXPECT_EQ(groups[5].tracks, std::vector<std::string>{"odd"});
}
