/*
 * Runs the timeline's side of the editor. Construction starts decoding the soundtrack on another
 * thread, and a later frame picks up the result once it is ready. The editor's remembered sizes,
 * view, options and loop are read back at start and written when they change. Each frame lays out
 * the window and hands the panels contexts built from the shared workspace context and this
 * object's own state. Keyboard shortcuts become edits on the selection, clipboard, loop, view and
 * rendering; a false return hands the key back to the caller.
 */
#include "editor/timeline_workspace.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "assets/data_file.h"
#include "assets/resources.h"
#include "core/demo_state.h"
#include "core/warning.h"
#include "editor/key_inspector.h"
#include "editor/render_process.h"
#include "engine/music.h"
#include "engine/music_file.h"

namespace {

namespace fs = std::filesystem;

// The soundtrack the demo plays, without saying again what openMusic said about it.
std::string playingMusicFile() {
  // The data folder's soundtrack is used only when the check finds it present; otherwise the
  // search starts from the working folder.
  if (!resourceFolder().empty()) {
    const fs::path inFolder = resourceFolder() / dataFolderMusicName;
    if (checkDataFile(inFolder).state == DataFileState::Present) return inFolder.string();
  }
  std::error_code error;
  return findMusicFile(fs::current_path(error), thisProgram());
}

// At least one row, so a soundtrack of no length still gives the view something to bound.
double demoRows() { return std::max(1.0, musicLength() / static_cast<double>(rowDuration)); }

}  // namespace

TimelineWorkspace::TimelineWorkspace(WorkspaceOptions options) : options_(std::move(options)) {
  // The waveform is worked out beside the demo: decoding the whole piece takes a moment.
  decoding_ = std::async(std::launch::async, [path = playingMusicFile()] {
    DecodedMusic decoded;
    decoded.overview = MusicOverview::decode(path, static_cast<double>(rowDuration), decoded.problem);
    return decoded;
  });
  picture_.emplace();
}

void TimelineWorkspace::takeDecodedMusic() {
  if (!decoding_.valid()) return;
  // A zero wait polls without blocking, and get leaves the future invalid, so the result is taken
  // once only.
  if (decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  DecodedMusic decoded = decoding_.get();
  music_ = std::move(decoded.overview);
  // On failure music_ stays null, and the panel is handed null just as it is while decoding.
  if (!music_) warn("%s; the timeline shows no waveform", decoded.problem.c_str());
}

void TimelineWorkspace::waitForMusic() {
  if (decoding_.valid()) decoding_.wait();
  takeDecodedMusic();
}

// [memory]

std::optional<EditorMemory> TimelineWorkspace::recall(std::string& problem) {
  problem.clear();
  std::optional<EditorMemory> memory = readEditorMemory(editorMemoryPath(options_.saveFolder), problem);
  if (!problem.empty()) problem += "; the editor starts without it";
  if (!memory) return std::nullopt;
  sizes_ = memory->sizes;
  // Only a positive zoom counts as a remembered view; it also keeps drawFrame from fitting the
  // whole demo over it.
  if (memory->viewRowsPerPixel > 0) {
    state_.view.set(memory->viewFirstRow, memory->viewRowsPerPixel);
    viewFitted_ = true;
  }
  state_.snap = memory->snap;
  state_.curves = memory->curves;
  state_.bands = memory->bands;
  state_.trackScroll = memory->trackScroll;
  state_.folded = memory->folded;
  render_.width = memory->renderWidth;
  render_.height = memory->renderHeight;
  // Recording the text just read lets remember skip writing a file that would not change.
  memoryWritten_ = editorMemoryText(*memory);
  return memory;
}

EditorMemory TimelineWorkspace::memoryNow(const WorkspaceContext& c) const {
  EditorMemory memory;
  // The play head is kept to hundredths and never negative: row 12.3456 is kept as 12.34, and −0.5
  // as 0.
  memory.row = std::max(0.0, std::floor(c.transport.place().row * 100) / 100);
  memory.paused = c.transport.paused();
  memory.sizes = sizes_;
  memory.viewFirstRow = state_.view.firstRow();
  memory.viewRowsPerPixel = state_.view.rowsPerPixel();
  memory.snap = state_.snap;
  memory.curves = state_.curves;
  memory.bands = state_.bands;
  memory.trackScroll = state_.trackScroll;
  memory.folded = state_.folded;
  memory.looping = c.looping;
  memory.loopFirst = c.loopRows[0];
  memory.loopLast = c.loopRows[1];
  memory.renderWidth = render_.width;
  memory.renderHeight = render_.height;
  return memory;
}

void TimelineWorkspace::remember(const WorkspaceContext& c) {
  if (!options_.remember) return;
  std::error_code error;
  // A folder that is not there (yet, or any more) is not made for this alone.
  if (!fs::is_directory(options_.saveFolder, error)) return;
  const EditorMemory memory = memoryNow(c);
  const std::string text = editorMemoryText(memory);
  // Identical text means nothing changed since the last write or read, so the file is left alone.
  if (text == memoryWritten_) return;
  std::string problem;
  if (!writeEditorMemory(editorMemoryPath(options_.saveFolder), memory, problem)) {
    warn("cannot keep the editor's layout: %s", problem.c_str());
  }
  memoryWritten_ = text;  // said once, not every ten seconds
}

// [frame]

EditorLayout TimelineWorkspace::layout() const {
  const ImGuiIO& io = ImGui::GetIO();
  return layoutEditor(io.DisplaySize.x, io.DisplaySize.y, sizes_, demo.resolution.x / demo.resolution.y);
}

TimelineContext TimelineWorkspace::timelineContext(WorkspaceContext& c) {
  return TimelineContext{c.edits,   state_,      c.groups,   c.transport, music_.get(),
                         c.currentTrack, c.looping, c.loopRows, c.mark,      c.sceneCount,
                         demoRows()};
}

void TimelineWorkspace::drawFrame(WorkspaceContext& c, unsigned pictureTexture) {
  // Picking up the decoded music first lets the panel draw the waveform in the very frame it
  // becomes ready.
  takeDecodedMusic();
  const ImGuiIO& io = ImGui::GetIO();
  const EditorLayout parts = layout();
  picture_->draw(parts.picture, pictureTexture);
  splitters_.handle(parts, sizes_);
  // The sizes are refitted to the display after the splitters may have moved them.
  sizes_ = fittedSizes(io.DisplaySize.x, io.DisplaySize.y, sizes_);
  if (!viewFitted_) {
    // The whole demo at first sight.
    const TimelineGeometry geometry = layoutTimeline(parts.timeline, c.groups, {});
    state_.view.setBounds(demoRows(), geometry.tracks.width);
    state_.view.fit();
    viewFitted_ = true;
  }
  TimelineContext timeline = timelineContext(c);
  panel_.draw(parts.timeline, timeline);
}

bool TimelineWorkspace::drawKeys(WorkspaceContext& c) {
  KeyInspectorContext inspector{c.edits, state_, c.currentTrack, c.transport.place().row, c.sceneCount};
  return drawKeyInspector(inspector);
}

void TimelineWorkspace::drawTime(WorkspaceContext& c) { timeTools_.draw(c.edits, state_, c.currentTrack, c.loopRows); }

RenderPanelContext TimelineWorkspace::renderContext(WorkspaceContext& c) {
  return RenderPanelContext{c.edits, state_, c.looping, c.loopRows, options_.dataFolder, options_.saveFolder,
                            options_.trackPath};
}

void TimelineWorkspace::drawRender(WorkspaceContext& c) {
  RenderPanelContext render = renderContext(c);
  render_.draw(render);
}

// [keys]

bool TimelineWorkspace::handleKey(const GuiKeyPress& press, WorkspaceContext& c) {
  KeySelection& selection = state_.selection;
  switch (press.key) {
    case GuiKey::Delete:
      if (selection.empty()) return false;  // the session deletes the key at the play head
      deleteKeys(c.edits, selection);
      return true;
    case GuiKey::C:
      if (!press.control) return false;
      selection.prune(c.edits);
      // Copying needs keys that are still selected after pruning; otherwise the clipboard keeps
      // what it held, and Ctrl+C is still consumed.
      if (!selection.empty()) state_.clipboard = copyKeys(c.edits, selection);
      return true;
    case GuiKey::V:
      if (!press.control) return false;
      // Pasting lands at the play head's whole row: row 37.8 pastes at 37.
      pasteKeys(c.edits, state_.clipboard, static_cast<int>(std::floor(c.transport.place().row)), selection);
      return true;
    case GuiKey::D:
      if (!press.control) return false;
      // The copies are offset by the rows of the current snap.
      duplicateKeys(c.edits, selection, rowsOf(state_.snap));
      return true;
    case GuiKey::A: {
      if (!press.control) return false;
      std::set<KeyRef> all;
      // Ctrl+A replaces the selection with every key of the selected tracks, and those include the
      // tracks that already hold selected keys.
      for (const std::string& name : state_.selectedTracks(c.currentTrack)) {
        if (const SyncTrack* track = c.edits.track(name)) {
          for (const SyncKey& key : track->keys) all.insert({name, key.row});
        }
      }
      selection.set(std::move(all));
      return true;
    }
    case GuiKey::L:
      if (press.control || selection.empty()) return false;
      // Keys at rows 16 and 48 loop rows 16 to 48; the max keeps the last row from coming before
      // the first.
      c.loopRows = {selection.firstRow(), std::max(selection.firstRow(), selection.lastRow())};
      c.looping = true;
      return true;
    case GuiKey::Home:
      if (press.control) return false;  // the session goes to row 0
      state_.view.fit();
      return true;
    case GuiKey::G:
      if (press.control) return false;
      state_.curves = !state_.curves;
      return true;
    case GuiKey::B:
      if (press.control) return false;
      state_.bands = !state_.bands;
      return true;
    case GuiKey::R: {
      // Ctrl+R does nothing while a render runs; Shift renders the span of the selected keys,
      // otherwise the loop.
      if (!press.control || render_.job().running()) return false;
      RenderPanelContext render = renderContext(c);
      if (press.shift) {
        selection.prune(c.edits);
        if (!selection.empty()) render_.start(render, selection.firstRow(), selection.lastRow());
      } else if (c.looping) {
        render_.start(render, c.loopRows[0], c.loopRows[1]);
      } else {
        inform("no loop to render: turn the loop on first (Shift+drag on the ruler)");
      }
      return true;
    }
    default: return false;
  }
}
