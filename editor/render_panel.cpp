/*
 * Draws the inspector's render section and turns its buttons into RenderJob requests. draw() has
 * to run every frame: it polls the job, reports a job that has just ended once through inform or
 * warn, and shows either the size picker and the two buttons, or a progress bar with a cancel
 * button while a render runs. start() collects the edited tracks, the playing cut, the chosen size
 * and an output path beside the named folder into one request.
 */
#include "editor/render_panel.h"

#include <imgui.h>

#include <array>
#include <cstdio>

#include "assets/track_cuts.h"
#include "core/warning.h"
#include "engine/track_registry.h"

namespace {

struct RenderSize {
  int width;
  int height;
  const char* name;
};
// width and height are public, so a size not listed here still renders; the combo then shows it
// with no entry ticked.
constexpr std::array<RenderSize, 4> sizes = {
    {{320, 180, "320x180"}, {640, 360, "640x360"}, {1280, 720, "1280x720"}, {1920, 1080, "1920x1080"}}};

// The cut the editor plays, by the name --cut takes.
std::string playingCut() {
  for (std::string_view name : trackCutNames) {
    // The first cut whose track base name matches the track device's is the one playing; with no
    // match the default cut name is sent.
    if (trackDevice()->baseName == trackBaseName(*trackCutNamed(name))) return std::string(name);
  }
  return "original";
}

}  // namespace

bool RenderPanel::start(RenderPanelContext& c, int first, int last) {
  RenderRequest request;
  request.dataFolder = c.dataFolder;
  request.cut = playingCut();
  request.firstRow = first;
  request.lastRow = last;
  request.width = width;
  request.height = height;
  // Beside the data folder, named after it.
  const std::filesystem::path folder = std::filesystem::absolute(c.namedAfter).lexically_normal();
  // A trailing separator leaves an empty filename, so the parent is taken first; /d/mydemo then
  // gives /d/mydemo-rows-96-223.mp4 for rows 96 to 223.
  request.output = (folder.filename().empty() ? folder.parent_path() : folder).parent_path() /
                   renderFileName(c.namedAfter, first, last);
  // Every edited track's keys go in as they stand now, saved or not.
  for (const auto& [name, track] : c.edits.tracks()) request.tracks[name] = track->keys;
  request.trackPath = c.trackPath;
  // Cleared on each attempt so an old failure does not linger under a new render.
  problem_.clear();
  if (!job_.start(request, thisProgram(), problem_)) {
    warn("cannot render rows %d to %d: %s", first, last, problem_.c_str());
    return false;
  }
  inform("rendering rows %d to %d at %dx%d to %s", first, last, width, height, request.output.string().c_str());
  return true;
}

void RenderPanel::draw(RenderPanelContext& c) {
  // Sampling running() around poll() makes the ended report fire on the one frame where poll moves
  // the job out of Running.
  const bool wasRunning = job_.running();
  job_.poll();
  const bool running = job_.running();
  if (wasRunning && !running) {
    // How it ended, on stderr as well as in the panel.
    const std::string what = "render of " + job_.output().string();
    if (job_.state() == RenderJob::State::Finished) {
      inform("%s finished in %.1f s: %s", what.c_str(), job_.secondsTaken(), job_.message().c_str());
    } else if (job_.state() == RenderJob::State::Cancelled) {
      inform("%s cancelled: %s", what.c_str(), job_.message().c_str());
    } else {
      warn("%s failed: %s", what.c_str(), job_.message().c_str());
    }
  }
  // Size and buttons are locked while a render runs; this outer disabled block closes after the
  // selection button.
  ImGui::BeginDisabled(running);
  ImGui::SetNextItemWidth(110);
  char current[32];
  std::snprintf(current, sizeof current, "%dx%d", width, height);
  if (ImGui::BeginCombo("size", current)) {
    for (const RenderSize& size : sizes) {
      if (ImGui::Selectable(size.name, size.width == width && size.height == height)) {
        width = size.width;
        height = size.height;
      }
    }
    ImGui::EndCombo();
  }
  // Rendering the loop needs the loop on.
  ImGui::BeginDisabled(!c.looping);
  if (ImGui::Button("Render the loop")) start(c, c.loopRows[0], c.loopRows[1]);
  ImGui::EndDisabled();
  // IsItemHovered looks at the loop button, and AllowWhenDisabled lets its tooltip say how to
  // enable it; the rows passed go unused when the loop is off.
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    ImGui::SetTooltip(c.looping ? "Rows %d to %d to a video beside the data folder" : "Turn the loop on first (Shift+drag on the ruler)",
                      c.loopRows[0], c.loopRows[1]);
  }
  ImGui::SameLine();
  // An empty selection has no span to render.
  ImGui::BeginDisabled(c.state.selection.empty());
  if (ImGui::Button("Render the selection")) start(c, c.state.selection.firstRow(), c.state.selection.lastRow());
  ImGui::EndDisabled();
  ImGui::EndDisabled();

  if (running) {
    char overlay[32];
    std::snprintf(overlay, sizeof overlay, "%d %%", job_.percent());
    // A width of -70 stretches the bar to 70 pixels short of the edge, leaving room for Cancel on
    // the same line.
    ImGui::ProgressBar(static_cast<float>(job_.percent()) / 100.0f, ImVec2(-70, 0), overlay);
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) job_.cancel();
    ImGui::TextWrapped("%s", job_.message().empty() ? "starting: the demo runs up to the first row"
                                                     : job_.message().c_str());
    // Returning here keeps the last outcome and any start problem hidden while a render runs.
    return;
  }
  switch (job_.state()) {
    case RenderJob::State::Idle: break;
    case RenderJob::State::Finished:
      ImGui::TextWrapped("%s (%.1f s)", job_.message().c_str(), job_.secondsTaken());
      break;
    case RenderJob::State::Cancelled: ImGui::TextWrapped("cancelled: %s", job_.message().c_str()); break;
    case RenderJob::State::Failed: ImGui::TextWrapped("failed: %s", job_.message().c_str()); break;
    // Never reached here, as a running job returned above.
    case RenderJob::State::Running: break;
  }
  // A start that failed is shown under the last outcome, which it did not replace.
  if (!problem_.empty()) ImGui::TextWrapped("cannot render: %s", problem_.c_str());
}
