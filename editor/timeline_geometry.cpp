/*
 * Lays out the timeline's rectangles from the top down: the tool bar, then a names column of fixed
 * width beside a time area made of the ruler, the music, the bands (zero height when hidden) and
 * the rows. The row rectangles follow the groups in order: one title row per group, then one row
 * per track unless the group's title is in the folded set. All rows are shifted up by the clamped
 * scroll. maxScroll is how far the rows' total height exceeds the rows' area. The lookups below
 * walk that same rows list, so they find rows exactly where the panel drew them.
 */
#include "editor/timeline_geometry.h"

#include <algorithm>

TimelineGeometry layoutTimeline(const ScreenRect& area, const std::vector<TrackGroup>& groups,
                                const TimelineShape& shape) {
  TimelineGeometry g;
  g.toolbar = {area.x, area.y, area.width, timelineToolbarHeight};
  const float top = g.toolbar.bottom();
  const float timeX = area.x + timelineNamesWidth;
  // The time area keeps at least one pixel of width even when the area is narrower than the names
  // column and the right margin together.
  const float timeWidth = std::max(1.0f, area.right() - timelineRightMargin - timeX);
  g.names = {area.x, top, timelineNamesWidth, std::max(0.0f, area.bottom() - top)};
  g.ruler = {timeX, top, timeWidth, timelineRulerHeight};
  g.music = {timeX, g.ruler.bottom(), timeWidth, timelineMusicHeight};
  g.bands = {timeX, g.music.bottom(), timeWidth, shape.bands ? timelineBandsHeight : 0};
  g.tracks = {timeX, g.bands.bottom(), timeWidth, std::max(0.0f, area.bottom() - g.bands.bottom())};

  // Total height of every row, scrolled or not. For example, two groups, one folded and the other
  // holding 3 tracks, give 18 + 18 + 3 × 17 = 87 pixels.
  float content = 0;
  for (const TrackGroup& group : groups) {
    content += timelineGroupHeight;
    if (shape.folded.count(group.title) == 0) content += timelineTrackHeight * static_cast<float>(group.tracks.size());
  }
  // Zero when everything fits. For example, 87 pixels of rows in a 60-pixel area gives 27.
  g.maxScroll = std::max(0.0f, content - g.tracks.height);
  // The scroll is clamped here as well, so a stale scroll larger than maxScroll cannot push every
  // row out of sight.
  float y = g.tracks.y - std::clamp(shape.trackScroll, 0.0f, g.maxScroll);
  for (const TrackGroup& group : groups) {
    // Each row spans the names column and the time area together, so one rectangle serves clicks
    // on a name and on the row's keys.
    g.rows.push_back({true, group.title, {area.x, y, timeX + timeWidth - area.x, timelineGroupHeight}});
    y += timelineGroupHeight;
    if (shape.folded.count(group.title) != 0) continue;
    for (const std::string& track : group.tracks) {
      g.rows.push_back({false, track, {area.x, y, timeX + timeWidth - area.x, timelineTrackHeight}});
      y += timelineTrackHeight;
    }
  }
  return g;
}

float clampedScroll(const TimelineGeometry& geometry, float scroll) { return std::clamp(scroll, 0.0f, geometry.maxScroll); }

const TimelineRow* rowAtHeight(const TimelineGeometry& geometry, float y) {
  // Heights outside the rows' area give null even where a row scrolled out of sight still has its
  // rectangle there.
  if (y < geometry.tracks.y || y >= geometry.tracks.bottom()) return nullptr;
  for (const TimelineRow& row : geometry.rows) {
    if (y >= row.rect.y && y < row.rect.bottom()) return &row;
  }
  return nullptr;
}

const TimelineRow* rowNamed(const TimelineGeometry& geometry, const std::string& name, bool group) {
  for (const TimelineRow& row : geometry.rows) {
    if (row.group == group && row.name == name) return &row;
  }
  return nullptr;
}
