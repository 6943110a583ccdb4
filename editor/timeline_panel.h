// The timeline in Dear ImGui: every track over time, in its groups, with the ruler, the
// music under it, and the curves of the selected tracks. It draws what the model holds
// and turns the mouse into the model's edits and the transport's requests:
//
//   ruler: click or drag scrubs (the music stands meanwhile), Shift+drag sets the loop;
//   the music: the same as the ruler;
//   rows: click a key to select it, Shift+click adds or removes one, drag on nothing draws
//   a box that selects the keys in it (Shift adds them), drag selected keys to move them
//   (snapped to the row, beat or bar; Alt holds the snapping off), click a name to make it
//   the current track (Ctrl+click picks several for the curves), click a group's title to
//   fold it;
//   curves: drag a key in value and row (Ctrl keeps its row), click or box to select;
//   anywhere: the wheel zooms around the pointer (over the names it scrolls the rows), a
//   right or middle drag pans.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/music_overview.h"
#include "editor/timeline_edits.h"
#include "editor/timeline_geometry.h"
#include "editor/timeline_state.h"
#include "editor/track_groups.h"
#include "editor/transport.h"

struct TimelineContext {
  TrackEdits& edits;
  TimelineState& state;
  const std::vector<TrackGroup>& groups;
  Transport& transport;
  MusicOverview* music;  // null while the music is being decoded
  std::string& currentTrack;
  bool& looping;
  std::array<int, 2>& loopRows;
  std::function<char(const std::string& track)> mark;  // '!' in conflict, '*' unsaved, else 0
  int sceneCount = 8;
  double totalRows = 1944;
};

class TimelinePanel {
 public:
  void draw(const ScreenRect& area, TimelineContext& context);

 private:
  enum class Gesture { None, Scrub, Loop, Pan, Box, Move, Curve };

  void drawToolbar(TimelineContext& context);
  void drawNames(TimelineContext& context);
  void drawRuler(TimelineContext& context);
  void drawMusic(TimelineContext& context);
  void drawGrid(TimelineContext& context);
  void drawRows(TimelineContext& context);
  void drawCurves(TimelineContext& context);
  void drawLoopAndPlayHead(TimelineContext& context);
  void drawBox();

  void handleMouse(TimelineContext& context);
  void startGesture(TimelineContext& context, int button);
  void followGesture(TimelineContext& context);
  void endGesture(TimelineContext& context);
  void scrubTo(TimelineContext& context, double x);
  // The curves' value range: what the shown tracks span, frozen while a key is dragged.
  void fitCurveRange(TimelineContext& context);
  double valueAt(double y) const;
  double yOf(double value) const;
  // The key of a shown curve under the pointer.
  std::optional<KeyRef> curveKeyNear(TimelineContext& context, float x, float y) const;

  TimelineGeometry geometry_;
  Gesture gesture_ = Gesture::None;
  float startX_ = 0;
  float startY_ = 0;
  float lastX_ = 0;
  float lastY_ = 0;
  bool movedEnough_ = false;
  std::optional<KeyDrag> drag_;
  std::optional<KeyRef> grabbed_;  // the key the pointer took
  double grabOffsetRows_ = 0;
  double grabValue_ = 0;
  bool clickedSelected_ = false;   // the key was selected before the click
  KeySelection selectionBefore_;   // a box with Shift adds to it
  bool scrubWasPaused_ = false;
  int lastScrubRow_ = -1;
  int loopAnchor_ = 0;
  double curveLow_ = 0;
  double curveHigh_ = 1;
};
