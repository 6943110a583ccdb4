// Where the editor's parts go: the picture stays in sight beside the inspector and above
// the timeline at every window size from 960x540 up, and the timeline's rows are where a
// click finds them.
#include "editor/editor_layout.h"

#include <gtest/gtest.h>

#include "editor/timeline_geometry.h"

namespace {

// Two rectangles overlap only when they share area; the comparisons are strict, so edges that
// merely touch, as a.right() == b.x, count as apart.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

}  // namespace

TEST(EditorLayout, KeepsThePictureInSightWithItsProportions) {
  struct Case {
    float width;
    float height;
    LayoutSizes sizes;
  };
  // Default sizes, dragged sizes, sizes far too large (5000) or zero, and a very wide 3000x800
  // window must each still give a picture of at least 200x112 inside its area.
  const Case cases[] = {{960, 540, {}}, {1280, 720, {}}, {1920, 1080, {400, 500}}, {960, 540, {5000, 5000}},
                        {960, 540, {0, 0}}, {3000, 800, {}}};
  for (const Case& c : cases) {
    const EditorLayout layout = layoutEditor(c.width, c.height, c.sizes, 16.0f / 9.0f);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_GE(layout.picture.width, 200);
    EXPECT_GE(layout.picture.height, 112);
    // The picture keeps the 16:9 ratio passed in, to within 0.02.
    EXPECT_NEAR(layout.picture.width / layout.picture.height, 16.0 / 9.0, 0.02);
    EXPECT_GE(layout.picture.x, layout.pictureArea.x);
    EXPECT_LE(layout.picture.right(), layout.pictureArea.right());
    EXPECT_LE(layout.picture.bottom(), layout.pictureArea.bottom());
    EXPECT_FALSE(overlap(layout.picture, layout.inspector));
    EXPECT_FALSE(overlap(layout.picture, layout.timeline));
    EXPECT_FALSE(overlap(layout.inspector, layout.timeline));
    // The timeline spans the full width along the bottom edge and the inspector touches the right
    // edge; the minimums of 150 and 240 hold even when {0, 0} is asked for.
    EXPECT_EQ(layout.timeline.bottom(), c.height);
    EXPECT_EQ(layout.timeline.width, c.width);
    EXPECT_EQ(layout.inspector.right(), c.width);
    EXPECT_GE(layout.timeline.height, 150);
    EXPECT_GE(layout.inspector.width, 240);
  }
}

TEST(EditorLayout, TheSizesAreWhatWasDraggedWhereTheyFit) {
  const EditorLayout layout = layoutEditor(1280, 720, {300, 400}, 16.0f / 9.0f);
  EXPECT_EQ(layout.timeline.height, 300);
  EXPECT_EQ(layout.inspector.width, 400);
  EXPECT_EQ(layout.timelineSplitter.bottom(), layout.timeline.y);
  EXPECT_EQ(layout.inspectorSplitter.right(), layout.inspector.x);
  // With no sizes given on 1280x720, the timeline takes two fifths of 720, that is 288.
  EXPECT_EQ(fittedSizes(1280, 720, {}).timelineHeight, 288) << "two fifths of the height, until dragged";
  // A request of {1000, 1000} on 960x540 is cut back so that at least 180 of the 540 pixels of
  // height and 320 of the 960 of width are left.
  const LayoutSizes fitted = fittedSizes(960, 540, {1000, 1000});
  EXPECT_LE(fitted.timelineHeight, 540 - 180);
  EXPECT_LE(fitted.inspectorWidth, 960 - 320);
}

TEST(TimelineGeometry, RowsFollowTheGroupsFoldingAndScroll) {
  const std::vector<TrackGroup> groups{{"main", {"primaryScene", "secondaryScene"}}, {"Scene2", {"s2_a", "s2_b"}}};
  const ScreenRect area{0, 300, 960, 240};
  TimelineShape shape;
  TimelineGeometry g = layoutTimeline(area, groups, shape);
  // Two groups of two tracks give six rows: one header per group plus its four tracks.
  ASSERT_EQ(g.rows.size(), 6u);
  EXPECT_EQ(g.ruler.x, timelineNamesWidth);
  EXPECT_EQ(g.music.y, g.ruler.bottom());
  EXPECT_EQ(g.tracks.y, g.music.bottom()) << "no bands unless shown";
  const TimelineRow* scene = rowNamed(g, "primaryScene");
  ASSERT_NE(scene, nullptr);
  // The first track sits one group header below the top of the track area.
  EXPECT_EQ(scene->rect.y, g.tracks.y + timelineGroupHeight);
  EXPECT_EQ(rowAtHeight(g, scene->rect.y + 3), scene);
  // A height just above the track area lies in the music strip and finds no row.
  EXPECT_EQ(rowAtHeight(g, g.tracks.y - 1), nullptr) << "the music is no row";

  // Folding "main" hides its tracks, so s2_a follows two group headers directly; showing bands
  // moves the tracks below the bands.
  shape.folded = {"main"};
  shape.bands = true;
  g = layoutTimeline(area, groups, shape);
  EXPECT_EQ(rowNamed(g, "primaryScene"), nullptr);
  EXPECT_EQ(g.tracks.y, g.bands.bottom());
  ASSERT_NE(rowNamed(g, "s2_a"), nullptr);
  EXPECT_EQ(rowNamed(g, "s2_a")->rect.y, g.tracks.y + 2 * timelineGroupHeight);

  shape = {};
  const ScreenRect small{0, 400, 960, 150};
  g = layoutTimeline(small, groups, shape);
  // Two headers and four tracks are taller than the small area, so the scroll range is the
  // content's height less the visible track height.
  const float content = 2 * timelineGroupHeight + 4 * timelineTrackHeight;
  EXPECT_FLOAT_EQ(g.maxScroll, content - g.tracks.height);
  // A scroll of 1000 is past the range and is held at its end, where the last row's bottom meets
  // the track area's bottom.
  shape.trackScroll = 1000;
  g = layoutTimeline(small, groups, shape);
  EXPECT_FLOAT_EQ(rowNamed(g, "s2_b")->rect.bottom(), g.tracks.bottom()) << "scrolled to the end, no further";
}
