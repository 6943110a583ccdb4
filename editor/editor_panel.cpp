// The editor's panel in Dear ImGui: thin on purpose. It shows the session's state and
// turns clicks into the same requests and edits the keys make; the work is the model's.
// The picture, the timeline and the inspector's sections on keys, time and rendering are
// the workspace's (editor/timeline_workspace.h); this file lays out the inspector.
//
// [SECTION] Window
// [SECTION] Conflicts
// [SECTION] Transport
// [SECTION] Scenes
// [SECTION] File and history
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/demo_state.h"
#include "editor/editor_session.h"
#include "editor/value_names.h"
#include "engine/frame_composition.h"
#include "engine/track_registry.h"

namespace {

const ImU32 conflictColour = IM_COL32(255, 190, 70, 255);

}  // namespace

// [SECTION] Window

WorkspaceContext EditorSession::workspaceContext() {
  auto mark = [this](const std::string& track) -> char {
    if (conflicts_.has(track)) return '!';  // its file changed under the changes, see the top of the inspector
    return edits_.isUnsaved(track) ? '*' : 0;
  };
  return WorkspaceContext{edits_,   transport_, groups_, selected_, looping_,
                          loopRows_, mark,       static_cast<int>(registries_.scenes.size())};
}

void EditorSession::drawPanel() {
  const ImGuiIO& io = ImGui::GetIO();
  typing_ = io.WantTextInput;
  WorkspaceContext context = workspaceContext();
  workspace_.drawFrame(context, outputTarget.texture->id);
  const EditorLayout layout = workspace_.layout();
  ImGui::SetNextWindowPos(ImVec2(layout.inspector.x, layout.inspector.y), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(layout.inspector.width, layout.inspector.height), ImGuiCond_Always);
  const ImGuiWindowFlags flags =
      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Vorlund editor  (Tab hides)", nullptr, flags)) {
    drawConflicts();
    drawTransport();
    drawScenes();
    if (ImGui::CollapsingHeader("Track and keys", ImGuiTreeNodeFlags_DefaultOpen)) {
      if (workspace_.drawKeys(context)) insertKeyHere();
    }
    if (ImGui::CollapsingHeader("Insert or delete time")) workspace_.drawTime(context);
    if (ImGui::CollapsingHeader("Render to a video", ImGuiTreeNodeFlags_DefaultOpen)) workspace_.drawRender(context);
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
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));  // the row of buttons fits a narrow inspector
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
  ImGui::PopStyleVar();

  const MusicPlace place = transport_.place();
  // Bars and beats counted from 1, as the ruler counts them.
  const int row = static_cast<int>(std::floor(place.row));
  ImGui::Text("row %.2f  bar %d beat %d  %d:%05.2f  %d frames/s%s", place.row, row / rowsPerBar + 1,
              row % rowsPerBar / rowsPerBeat + 1, static_cast<int>(place.seconds) / 60, std::fmod(place.seconds, 60.0),
              framesPerSecond_, paused ? "  paused" : "");

  ImGui::SetNextItemWidth(70);
  if (ImGui::InputInt("jump to row", &jumpRow_, 0, 0, ImGuiInputTextFlags_EnterReturnsTrue)) {
    transport_.requestRow(std::max(0, jumpRow_));
  }
  ImGui::Checkbox("loop rows", &looping_);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(140);
  ImGui::InputInt2("##loop", loopRows_.data());
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Shift+drag on the ruler sets them; L loops the selected keys");
}

// [SECTION] Scenes

void EditorSession::drawScenes() {
  if (!ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) return;
  // One scene alone, as --scene shows it, or what the tracks choose.
  const int fixed = registries_.fixedScene;
  ImGui::SetNextItemWidth(-1);
  if (ImGui::BeginCombo("##solo", fixed < 0 ? "solo: none, the tracks choose" : ("solo: " + sceneName(fixed)).c_str())) {
    if (ImGui::Selectable("none, the tracks choose", fixed < 0)) registries_.fixedScene = -1;
    for (int scene = 0; scene < static_cast<int>(registries_.scenes.size()); ++scene) {
      if (ImGui::Selectable(sceneName(scene).c_str(), fixed == scene)) registries_.fixedScene = scene;
    }
    ImGui::EndCombo();
  }
  ImGui::TextWrapped("showing %s", frameWords(demo.frame, static_cast<int>(registries_.scenes.size()),
                                               static_cast<int>(registries_.transitions.size()))
                                        .c_str());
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
