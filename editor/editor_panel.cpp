// The editor's panel in Dear ImGui: thin on purpose. It shows the session's state and
// turns clicks into the same requests and edits the keys make; the work is the model's.
//
// [SECTION] Window
// [SECTION] Conflicts
// [SECTION] Transport
// [SECTION] Scenes
// [SECTION] Tracks
// [SECTION] Keys
// [SECTION] Curve
// [SECTION] File and history
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/demo_state.h"
#include "editor/editor_session.h"
#include "engine/track_registry.h"

namespace {

// In the order of Interpolation's values.
constexpr const char* interpolationNames = "hold\0linear\0smooth\0quadratic\0";
constexpr int rowsBefore = 6;   // key grid rows above the current row
constexpr int rowsAfter = 25;   // and below it
constexpr int curveRows = 128;  // the curve spans this many rows around the current one
constexpr float panelWidth = 600;
constexpr float listHeight = 260;  // the track list and the key grid
const ImU32 currentRowColour = IM_COL32(110, 80, 20, 255);
const ImU32 keyRowColour = IM_COL32(40, 60, 90, 255);
const ImU32 conflictColour = IM_COL32(255, 190, 70, 255);

}  // namespace

// [SECTION] Window

void EditorSession::drawPanel() {
  const ImGuiIO& io = ImGui::GetIO();
  typing_ = io.WantTextInput;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(std::min(panelWidth, io.DisplaySize.x - 16), io.DisplaySize.y - 16),
                           ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  if (ImGui::Begin("Vorlund editor  (Tab hides)")) {
    drawConflicts();
    drawTransport();
    drawScenes();
    // The tracks and the keys of the selected one side by side.
    if (ImGui::BeginTable("tracks and keys", 2, ImGuiTableFlags_Resizable)) {
      ImGui::TableSetupColumn("tracks", ImGuiTableColumnFlags_WidthStretch, 0.45f);
      ImGui::TableSetupColumn("keys", ImGuiTableColumnFlags_WidthStretch, 0.55f);
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      drawTracks();
      ImGui::TableSetColumnIndex(1);
      drawKeys();
      ImGui::EndTable();
    }
    drawCurve();
    drawFileAndHistory();
  }
  ImGui::End();
}

// [SECTION] Conflicts

// First in the panel, so that nobody goes on editing without seeing them.
void EditorSession::drawConflicts() {
  if (conflicts_.empty()) return;
  ImGui::PushStyleColor(ImGuiCol_Text, conflictColour);
  ImGui::TextWrapped("Changed on disk under your unsaved changes. The demo plays yours until you choose:");
  ImGui::PopStyleColor();
  std::string keep;
  std::string take;
  for (const auto& [track, conflict] : conflicts_.pending()) {
    ImGui::PushID(track.c_str());
    ImGui::BulletText("%s: %s", track.c_str(), conflict.gone ? "its file was removed" : "its file changed");
    ImGui::SameLine();
    if (ImGui::SmallButton("Keep mine")) keep = track;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Your keys stay; Save writes them over the file");
    ImGui::SameLine();
    if (ImGui::SmallButton("Take theirs")) take = track;
    if (ImGui::IsItemHovered()) {
      ImGui::SetTooltip(conflict.gone ? "The program's own keys, which play without the file; Ctrl+Z brings yours back"
                                      : "The file's keys replace yours; Ctrl+Z brings yours back");
    }
    ImGui::PopID();
  }
  // After the loop, which walks the conflicts these end.
  if (!keep.empty()) keepMine(keep);
  if (!take.empty()) takeTheirs(take);
  ImGui::Separator();
}

// [SECTION] Transport

void EditorSession::drawTransport() {
  if (!ImGui::CollapsingHeader("Transport", ImGuiTreeNodeFlags_DefaultOpen)) return;
  const bool paused = transport_.paused();
  if (ImGui::Button(paused ? "Play " : "Pause")) transport_.requestPause(!paused);
  ImGui::SameLine();
  if (ImGui::Button("|<")) transport_.requestRow(0);
  const struct {
    const char* label;
    int rows;
    bool forward;
  } steps[] = {{"<bar", rowsPerBar, false}, {"<beat", rowsPerBeat, false}, {"<row", 1, false},
               {"row>", 1, true},           {"beat>", rowsPerBeat, true},  {"bar>", rowsPerBar, true}};
  for (const auto& step : steps) {
    ImGui::SameLine();
    if (ImGui::Button(step.label)) transport_.requestStep(step.rows, step.forward);
  }

  const MusicPlace place = transport_.place();
  ImGui::Text("row %7.2f   beat %6.2f   bar %5.2f   time %6.2f s   %d frames/s%s", place.row, place.beat, place.bar,
              place.seconds, framesPerSecond_, paused ? "   paused" : "");

  ImGui::SetNextItemWidth(70);
  if (ImGui::InputInt("jump to row", &jumpRow_, 0, 0, ImGuiInputTextFlags_EnterReturnsTrue)) {
    transport_.requestRow(std::max(0, jumpRow_));
  }
  ImGui::SameLine(0, 30);
  ImGui::Checkbox("loop rows", &looping_);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(140);
  ImGui::InputInt2("##loop", loopRows_.data());
  loopRows_[0] = std::max(0, loopRows_[0]);
  loopRows_[1] = std::max(loopRows_[0], loopRows_[1]);
  transport_.setLoop(looping_ ? std::optional<RowRange>(RowRange{loopRows_[0], loopRows_[1]}) : std::nullopt);
}

// [SECTION] Scenes

void EditorSession::drawScenes() {
  if (!ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::TextUnformatted("solo");
  ImGui::SameLine();
  ImGui::RadioButton("tracks", &registries_.fixedScene, -1);
  for (int scene = 0; scene < static_cast<int>(registries_.scenes.size()); ++scene) {
    ImGui::SameLine();
    char label[16];
    std::snprintf(label, sizeof label, "%d", scene + 1);
    ImGui::RadioButton(label, &registries_.fixedScene, scene);
  }
  const FrameChoice& frame = demo.frame;
  ImGui::Text("showing Scene%d", frame.primaryIndex + 1);
  if (frame.secondaryIndex >= 0) {
    ImGui::SameLine();
    ImGui::Text("and Scene%d through transition %d, mix %.2f", frame.secondaryIndex + 1, frame.transitionIndex,
                frame.transitionMix);
  }
}

// [SECTION] Tracks

void EditorSession::drawTracks() {
  ImGui::TextUnformatted("Tracks (Up, Down)");
  ImGui::BeginChild("tracks", ImVec2(0, listHeight), true);
  const std::vector<std::string> unsaved = edits_.unsavedTracks();
  for (const TrackGroup& group : groups_) {
    ImGui::TextDisabled("%s", group.title.c_str());
    for (const std::string& name : group.tracks) {
      const bool changed = std::find(unsaved.begin(), unsaved.end(), name) != unsaved.end();
      char label[128];
      const float value = trackValueNow(trackNamed(name));
      // "!": its file changed under the changes, see the top of the panel.
      const char* mark = conflicts_.has(name) ? " !" : changed ? " *" : "";
      std::snprintf(label, sizeof label, " %-19s %8.3f%s", name.c_str(), static_cast<double>(value), mark);
      if (ImGui::Selectable(label, name == selected_)) selected_ = name;
    }
  }
  ImGui::EndChild();
}

// [SECTION] Keys

void EditorSession::drawKeys() {
  const SyncTrack* track = edits_.track(selected_);
  if (track == nullptr) return;
  ImGui::Text("Keys of %s", selected_.c_str());
  const int current = currentRow();
  ImGui::BeginChild("keygrid", ImVec2(0, listHeight), true);
  if (ImGui::BeginTable("keys", 4, ImGuiTableFlags_SizingFixedFit)) {
    ImGui::TableSetupColumn("row", ImGuiTableColumnFlags_WidthFixed, 36);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthFixed, 72);
    ImGui::TableSetupColumn("interpolation", ImGuiTableColumnFlags_WidthFixed, 84);
    ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 18);
    for (int row = std::max(0, current - rowsBefore); row <= current + rowsAfter; ++row) {
      ImGui::TableNextRow();
      ImGui::PushID(row);
      const SyncKey* key = edits_.keyAt(selected_, row);
      if (row == current) {
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, currentRowColour);
      } else if (key != nullptr) {
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, keyRowColour);
      }
      ImGui::TableSetColumnIndex(0);
      char rowLabel[16];
      std::snprintf(rowLabel, sizeof rowLabel, "%d", row);
      if (ImGui::Selectable(rowLabel, false)) transport_.requestRow(row);
      ImGui::TableSetColumnIndex(1);
      if (key != nullptr) {
        float value = key->value;
        ImGui::SetNextItemWidth(-1);
        if (ImGui::DragFloat("##value", &value, 0.01f, 0, 0, "%.3f")) edits_.setValue(selected_, row, value);
        if (ImGui::IsItemDeactivated()) edits_.sealLastEdit();
        ImGui::TableSetColumnIndex(2);
        int type = key->type;
        ImGui::SetNextItemWidth(-1);
        if (ImGui::Combo("##type", &type, interpolationNames)) edits_.setType(selected_, row, type);
        ImGui::TableSetColumnIndex(3);
        if (ImGui::SmallButton("x")) edits_.deleteKey(selected_, row);
      } else {
        ImGui::TextDisabled("%.3f", trackValueAt(*track, row));
        ImGui::TableSetColumnIndex(3);
        if (ImGui::SmallButton("+")) {
          edits_.setKey(selected_, {row, static_cast<float>(trackValueAt(*track, row)), 0});
        }
      }
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  ImGui::EndChild();

  const bool keyHere = edits_.keyAt(selected_, current) != nullptr;
  if (ImGui::Button(keyHere ? "Delete (Del)" : "Insert (Ins)")) keyHere ? deleteKeyHere() : insertKeyHere();
  ImGui::SameLine();
  ImGui::BeginDisabled(!keyHere);
  if (ImGui::Button("move to")) edits_.moveKey(selected_, current, std::max(0, moveToRow_));
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::SetNextItemWidth(-1);
  ImGui::InputInt("##moveto", &moveToRow_, 0, 0);
}

// [SECTION] Curve

void EditorSession::drawCurve() {
  const SyncTrack* track = edits_.track(selected_);
  if (track == nullptr) return;
  const int first = std::max(0, currentRow() - curveRows / 2);
  std::vector<float> values(curveRows + 1);
  for (int i = 0; i <= curveRows; ++i) {
    values[static_cast<std::size_t>(i)] = static_cast<float>(trackValueAt(*track, first + i));
  }
  // A flat curve sits in the middle rather than on an edge.
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  const float margin = std::max(0.1f * (*highest - *lowest), 0.5f);
  const float bottom = *lowest - margin;
  const float top = *highest + margin;

  const ImVec2 low = ImGui::GetCursorScreenPos();
  const ImVec2 size(ImGui::GetContentRegionAvail().x, 70);
  ImGui::Dummy(size);
  const ImVec2 high(low.x + size.x, low.y + size.y);
  auto at = [&](double row, float value) {
    return ImVec2(low.x + size.x * static_cast<float>((row - first) / curveRows),
                  high.y - size.y * (value - bottom) / (top - bottom));
  };
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(low, high, ImGui::GetColorU32(ImGuiCol_FrameBg));
  std::vector<ImVec2> line;
  for (int i = 0; i <= curveRows; ++i) line.push_back(at(first + i, values[static_cast<std::size_t>(i)]));
  draw->AddPolyline(line.data(), static_cast<int>(line.size()), ImGui::GetColorU32(ImGuiCol_PlotLines), 0, 1.5f);
  for (const SyncKey& key : track->keys) {
    if (key.row >= first && key.row <= first + curveRows) {
      draw->AddCircleFilled(at(key.row, key.value), 3, ImGui::GetColorU32(ImGuiCol_PlotLinesHovered));
    }
  }
  const float x = at(transport_.place().row, 0).x;
  draw->AddLine(ImVec2(x, low.y), ImVec2(x, high.y), currentRowColour, 2);
  char label[64];
  std::snprintf(label, sizeof label, "rows %d to %d, %.3g to %.3g", first, first + curveRows,
                static_cast<double>(*lowest), static_cast<double>(*highest));
  draw->AddText(ImVec2(low.x + 4, low.y + 2), ImGui::GetColorU32(ImGuiCol_TextDisabled), label);
}

// [SECTION] File and history

void EditorSession::drawFileAndHistory() {
  if (!ImGui::CollapsingHeader("File", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::BeginDisabled(!edits_.canUndo());
  if (ImGui::Button("Undo")) undo();
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!edits_.canRedo());
  if (ImGui::Button("Redo")) redo();
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::TextDisabled("%s", edits_.canUndo() ? edits_.undoLabel().c_str() : "nothing to undo");

  ImGui::SetNextItemWidth(-120);
  ImGui::InputText("##folder", folderField_.data(), folderField_.size());
  ImGui::SameLine();
  if (ImGui::Button("Save")) save();
  ImGui::SameLine();
  if (ImGui::Button("Load")) load();
  const std::size_t unsaved = edits_.unsavedTracks().size();
  if (unsaved > 0) {
    ImGui::Text("%s unsaved (Ctrl+S saves)", trackCount(unsaved).c_str());
  } else {
    ImGui::TextDisabled("all saved");
  }
  ImGui::TextWrapped("%s", status_.c_str());
}
