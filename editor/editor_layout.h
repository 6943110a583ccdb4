// Where the editor's parts go in the window: the timeline docked along the bottom, the
// inspector at the right above it, and the demo's picture scaled into what is left, its
// proportions kept. The two sizes are dragged by splitters and remembered; this plain
// function turns them into rectangles, for the panel and for whoever needs to know where
// things are (a test that clicks them).
#pragma once

struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  bool contains(float px, float py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};

struct LayoutSizes {
  float timelineHeight = 0;  // 0: two fifths of the window's height
  float inspectorWidth = 380;
};

struct EditorLayout {
  ScreenRect pictureArea;        // all that the panel leaves
  ScreenRect picture;            // the demo's picture in it, centred, its proportions kept
  ScreenRect inspector;
  ScreenRect timeline;
  ScreenRect timelineSplitter;   // above the timeline: drags its height
  ScreenRect inspectorSplitter;  // left of the inspector: drags its width
};

inline constexpr float splitterThickness = 6;

// The sizes as the window can hold them: every part keeps a usable size.
LayoutSizes fittedSizes(float windowWidth, float windowHeight, LayoutSizes sizes);
// `pictureAspect` is the demo's width over its height.
EditorLayout layoutEditor(float windowWidth, float windowHeight, LayoutSizes sizes, float pictureAspect);
