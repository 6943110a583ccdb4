// What the timeline holds between frames, besides the tracks: its view, the selection and
// the clipboard, snapping, the folded groups, the tracks picked by name (the curves show
// them), whether the curves and the spectrum's bands are shown, and the rows' scroll.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "editor/key_selection.h"
#include "editor/row_snapping.h"
#include "editor/timeline_edits.h"
#include "editor/timeline_view.h"

struct TimelineState {
  TimelineView view;
  KeySelection selection;
  KeyClipboard clipboard;
  RowSnap snap = RowSnap::Beat;
  std::set<std::string> folded;
  std::set<std::string> pickedTracks;
  bool curves = false;
  bool bands = false;
  float trackScroll = 0;

  // The tracks the curves show and that "the selected tracks" means: those picked by
  // name, else those that hold selected keys, else the current one, in name order.
  std::vector<std::string> selectedTracks(const std::string& current) const;
};
