/*
 * Draws the controls that insert or delete time and applies them through insertTime and
 * deleteTime. The range lives in the members between frames, so what the user types stays; it is
 * taken from the loop on the first draw and again on request. An empty track list means every
 * track, and the undo label of a successful edit is shown as feedback.
 */
#include "editor/time_tools.h"

#include <imgui.h>

#include <algorithm>

#include "editor/timeline_edits.h"
#include "editor/track_folder.h"

void TimeTools::draw(TrackEdits& edits, TimelineState& state, const std::string& currentTrack,
                     const std::array<int, 2>& loop) {
  // first_ is -1 only before the first draw; a loop of rows 96 to 223 then gives a count of 128.
  if (first_ < 0) {
    first_ = loop[0];
    count_ = loop[1] - loop[0] + 1;
  }
  ImGui::SetNextItemWidth(80);
  ImGui::InputInt("from row", &first_, 0, 0);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(70);
  ImGui::InputInt("rows", &count_, 0, 0);
  // Clamped after typing, so the range never starts below row 0 or covers no rows.
  first_ = std::max(0, first_);
  count_ = std::max(1, count_);
  if (ImGui::SmallButton("the loop's")) {
    first_ = loop[0];
    count_ = loop[1] - loop[0] + 1;
  }
  ImGui::SameLine();
  // With an empty selection the click does nothing and the range stays as it was.
  if (ImGui::SmallButton("the selection's") && !state.selection.empty()) {
    first_ = state.selection.firstRow();
    count_ = state.selection.lastRow() - first_ + 1;
  }
  if (ImGui::RadioButton("all tracks", !selectedOnly_)) selectedOnly_ = false;
  ImGui::SameLine();
  if (ImGui::RadioButton("the selected tracks", selectedOnly_)) selectedOnly_ = true;
  // An empty list tells insertTime and deleteTime to act on every track.
  const std::vector<std::string> tracks =
      selectedOnly_ ? state.selectedTracks(currentTrack) : std::vector<std::string>{};
  // Returning here hides both buttons, so nothing runs on an empty list that would mean all
  // tracks.
  if (selectedOnly_ && tracks.empty()) {
    ImGui::TextDisabled("no track selected");
    return;
  }
  if (ImGui::Button("Insert time")) {
    // Any false result shows the same text, whatever kept the edit from happening.
    said_ = insertTime(edits, first_, count_, tracks, state.selection) ? edits.undoLabel() : "no keys from that row on";
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Moves the keys from row %d on %d rows later", first_, count_);
  ImGui::SameLine();
  if (ImGui::Button("Delete time")) {
    said_ = deleteTime(edits, first_, count_, tracks, state.selection) ? edits.undoLabel() : "no keys from that row on";
  }
  if (ImGui::IsItemHovered()) {
    ImGui::SetTooltip("Removes the keys of rows %d to %d and moves the later ones %d rows earlier", first_,
                      first_ + count_ - 1, count_);
  }
  ImGui::SameLine();
  // tracks.front() is read only when selectedOnly_ is set, and the empty case returned above.
  ImGui::TextDisabled("%s", selectedOnly_ ? (trackCount(tracks.size()) + ": " + tracks.front() + (tracks.size() > 1 ? ", ..." : "")).c_str() : "");
  if (!said_.empty()) ImGui::TextDisabled("%s", said_.c_str());
}
