/*
 * Turns the remembered timeline height and inspector width into the editor's rectangles.
 * fittedSizes first clamps both sizes so the panels keep their minimums and the picture keeps its
 * room. layoutEditor then cuts the window into a top band and, below a splitter, the timeline. It
 * splits the top band into picture area, splitter and inspector, and fits the picture into the
 * area at its aspect, centred on whole pixels.
 */
#include "editor/editor_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float smallestTimeline = 150;
constexpr float smallestInspector = 240;
// The picture keeps at least this much room whatever the splitters say.
constexpr float smallestPictureWidth = 320;
constexpr float smallestPictureHeight = 180;

// Clamps into [low, high], but when high is below low (a window too small for both minimums) low
// wins; NaN or infinity becomes low. within(500, 150, 100) gives 150.
float within(float value, float low, float high) {
  if (!std::isfinite(value)) value = low;
  return std::max(low, std::min(value, std::max(low, high)));
}

}  // namespace

LayoutSizes fittedSizes(float windowWidth, float windowHeight, LayoutSizes sizes) {
  // A 900-pixel window gives 360.
  if (sizes.timelineHeight == 0) sizes.timelineHeight = std::floor(0.4f * windowHeight);
  sizes.timelineHeight = within(sizes.timelineHeight, smallestTimeline, windowHeight - smallestPictureHeight - splitterThickness);
  sizes.inspectorWidth = within(sizes.inspectorWidth, smallestInspector, windowWidth - smallestPictureWidth - splitterThickness);
  return sizes;
}

EditorLayout layoutEditor(float windowWidth, float windowHeight, LayoutSizes sizes, float pictureAspect) {
  sizes = fittedSizes(windowWidth, windowHeight, sizes);
  EditorLayout layout;
  const float topHeight = std::max(0.0f, windowHeight - sizes.timelineHeight - splitterThickness);
  layout.timeline = {0, topHeight + splitterThickness, windowWidth, windowHeight - topHeight - splitterThickness};
  layout.timelineSplitter = {0, topHeight, windowWidth, splitterThickness};
  const float leftWidth = std::max(0.0f, windowWidth - sizes.inspectorWidth - splitterThickness);
  layout.inspector = {leftWidth + splitterThickness, 0, windowWidth - leftWidth - splitterThickness, topHeight};
  layout.inspectorSplitter = {leftWidth, 0, splitterThickness, topHeight};
  layout.pictureArea = {0, 0, leftWidth, topHeight};

  if (!(pictureAspect > 0) || !std::isfinite(pictureAspect)) pictureAspect = 16.0f / 9.0f;
  float width = leftWidth;
  float height = width / pictureAspect;
  // Fits by width, then by height if too tall: an 800 by 300 area at 16:9 gives a height of 450,
  // so the height becomes 300 and the width 533.33, floored below to 533.
  if (height > topHeight) {
    height = topHeight;
    width = height * pictureAspect;
  }
  // Whole pixels, so the picture is not smeared over a half pixel at its edges.
  width = std::floor(width);
  height = std::floor(height);
  layout.picture = {std::floor((leftWidth - width) / 2), std::floor((topHeight - height) / 2), width, height};
  return layout;
}
