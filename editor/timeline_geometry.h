// The timeline's parts within its rectangle: a tool bar along the top, the track names
// down the left, and to their right the time area: the ruler, the music (waveform, and the
// bands when shown), then one row a track under a row for each group's title. Folded
// groups show their title alone; the rows scroll under the music when they do not fit.
// A plain function, so that a test finds a track's row as the panel draws it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/track_groups.h"

struct TimelineShape {
  bool bands = false;
  float trackScroll = 0;  // pixels of rows scrolled out of sight at the top
  std::set<std::string> folded;
};

struct TimelineRow {
  bool group = false;
  std::string name;  // the group's title, or the track's name
  ScreenRect rect;   // across the names and the time area, scrolled
};

struct TimelineGeometry {
  ScreenRect toolbar;
  ScreenRect names;  // beside the ruler, the music and the rows
  ScreenRect ruler;
  ScreenRect music;
  ScreenRect bands;  // no height when not shown
  ScreenRect tracks;  // the time area of the rows (and of the curves)
  std::vector<TimelineRow> rows;  // every row, the hidden ones included
  float maxScroll = 0;
};

inline constexpr float timelineToolbarHeight = 28;
inline constexpr float timelineNamesWidth = 190;
inline constexpr float timelineRulerHeight = 42;
inline constexpr float timelineMusicHeight = 44;
inline constexpr float timelineBandsHeight = 40;
inline constexpr float timelineGroupHeight = 18;
inline constexpr float timelineTrackHeight = 17;
inline constexpr float timelineRightMargin = 10;

TimelineGeometry layoutTimeline(const ScreenRect& area, const std::vector<TrackGroup>& groups,
                                const TimelineShape& shape);
// The scroll the rows can take.
float clampedScroll(const TimelineGeometry& geometry, float scroll);
// The row whose rectangle holds the height `y` within the rows' area; null for none.
const TimelineRow* rowAtHeight(const TimelineGeometry& geometry, float y);
// The row of a track (or a group's title) by name; null when there is none.
const TimelineRow* rowNamed(const TimelineGeometry& geometry, const std::string& name, bool group = false);
