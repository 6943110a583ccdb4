// The inspector's section that inserts or deletes time: a range of rows (the loop's, to
// begin with), in every track or in the selected ones. Each is one step of undo.
#pragma once

#include <array>
#include <string>

#include "editor/timeline_state.h"
#include "editor/track_edits.h"

class TimeTools {
 public:
  void draw(TrackEdits& edits, TimelineState& state, const std::string& currentTrack, const std::array<int, 2>& loop);

 private:
  int first_ = -1;  // -1 until the loop gives it a start
  int count_ = 32;
  bool selectedOnly_ = false;
  std::string said_;
};
