// What the timeline shows: zoom around the pointer, panning within the demo, fitting the
// whole of it, and the ruler's marks at each zoom.
#include "editor/timeline_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/ruler_scale.h"

// Each step of the wheel scales rows per pixel by 1.25, so 3 steps in give 1/1.953125, about
// 0.512. The first row shifts so that the row under x = 300 stays put.
TEST(TimelineView, TheWheelZoomsAroundThePointer) {
  TimelineView view(100, 1);
  view.setBounds(1944, 800);
  const double rowUnder = view.rowAt(300);
  view.zoomAround(300, 3);
  EXPECT_NEAR(view.rowAt(300), rowUnder, 1e-9) << "the row under the pointer stays there";
  EXPECT_NEAR(view.rowsPerPixel(), 1 / (1.25 * 1.25 * 1.25), 1e-12);
  view.zoomAround(300, -3);
  EXPECT_NEAR(view.rowsPerPixel(), 1, 1e-12);
  EXPECT_NEAR(view.rowAt(300), rowUnder, 1e-9);
}

// Zooming in stops at fewestRowsPerPixel, and zooming out stops at the demo plus a tenth, 1944 ×
// 1.1 / 800, about 2.67 rows a pixel. Panning leaves less than a tenth of the width before row 0,
// and keeps the end between 85% and 100% of the width.
TEST(TimelineView, ZoomAndPanStayWithinTheDemo) {
  TimelineView view(100, 1);
  view.setBounds(1944, 800);
  view.zoomAround(0, 100);
  EXPECT_EQ(view.rowsPerPixel(), TimelineView::fewestRowsPerPixel);
  view.zoomAround(0, -100);
  EXPECT_NEAR(view.rowsPerPixel(), 1944 * 1.1 / 800, 1e-9) << "no further out than the whole demo";
  view.panBy(1e6);
  EXPECT_LT(view.firstRow(), 0);
  EXPECT_GT(view.xOf(0), 0) << "a margin before row 0, no more";
  EXPECT_LT(view.xOf(0), 0.1 * 800);
  view.zoomAround(400, 10);
  view.panBy(-1e7);
  EXPECT_GT(view.xOf(1944), 0.85 * 800) << "the end stays near the right edge";
  EXPECT_LT(view.xOf(1944), 800);
}

TEST(TimelineView, FitShowsTheWholeDemoAndKeepInSightScrolls) {
  TimelineView view(500, 0.1);
  view.setBounds(1944, 800);
  view.fit();
  EXPECT_GT(view.xOf(0), 0);
  EXPECT_LT(view.xOf(1944), 800);
  view.zoomAround(0, 8);
  // After zooming in, row 1500 would be off screen until keepInSight scrolls to it.
  view.keepInSight(1500);
  EXPECT_GE(view.xOf(1500), 0);
  EXPECT_LE(view.xOf(1500), 800);
}

// A NaN row and a negative zoom from a file leave the view as it was; out-of-range values are
// clamped into the zoom limit and before the demo's end.
TEST(TimelineView, AViewFromAFileIsBoundedOrLeftOut) {
  TimelineView view(10, 1);
  view.setBounds(1944, 800);
  view.set(std::nan(""), 1);
  view.set(10, -1);
  EXPECT_EQ(view.firstRow(), 10);
  EXPECT_EQ(view.rowsPerPixel(), 1);
  view.set(1e9, 1e-9);
  EXPECT_EQ(view.rowsPerPixel(), TimelineView::fewestRowsPerPixel);
  EXPECT_LT(view.firstRow(), 1944);
}

// Finer marks appear as rows widen: from 4 pixels a row, beats get labels and rows get ticks.
TEST(RulerScale, MarksWhatFitsAtEachZoom) {
  struct Case {
    double pixelsPerRow;
    int barLabelEvery;
    bool beatLines;
    bool beatLabels;
    bool rowTicks;
    int rowLabelEvery;
    double secondsEvery;
  };
  const Case cases[] = {
      {0.37, 4, false, false, false, 128, 10},  // the whole demo in 720 pixels
      {1, 2, true, false, false, 64, 5},
      {4, 1, true, true, true, 16, 1},
      {40, 1, true, true, true, 1, 0.25},
  };
  for (const Case& c : cases) {
    const RulerScale scale = rulerScaleFor(c.pixelsPerRow);
    EXPECT_EQ(scale.barLabelEvery, c.barLabelEvery) << c.pixelsPerRow;
    EXPECT_EQ(scale.beatLines, c.beatLines) << c.pixelsPerRow;
    EXPECT_EQ(scale.beatLabels, c.beatLabels) << c.pixelsPerRow;
    EXPECT_EQ(scale.rowTicks, c.rowTicks) << c.pixelsPerRow;
    EXPECT_EQ(scale.rowLabelEvery, c.rowLabelEvery) << c.pixelsPerRow;
    EXPECT_EQ(scale.secondsEvery, c.secondsEvery) << c.pixelsPerRow;
  }
}

// Bars are 32 rows and beats 8, both counted from 1: row 144 is bar 5 (144 / 32 = 4, plus 1), beat
// 3 ((144 % 32) / 8 = 2, plus 1). Seconds show a fraction only when they are not whole.
TEST(RulerScale, LabelsCountBarsAndBeatsFromOne) {
  EXPECT_EQ(barLabel(0), "1");
  EXPECT_EQ(barLabel(128), "5");
  EXPECT_EQ(beatLabel(144), "5.3");
  EXPECT_EQ(beatLabel(31), "1.4");
  EXPECT_EQ(secondsLabel(0), "0:00");
  EXPECT_EQ(secondsLabel(65), "1:05");
  EXPECT_EQ(secondsLabel(65.5), "1:05.5");
  EXPECT_EQ(secondsLabel(156.25), "2:36.25");
}
