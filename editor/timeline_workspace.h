// The editor's workspace around the session's transport, saves and conflicts: the layout
// (the picture, the inspector, the timeline and their splitters), the timeline and its
// state, the music decoded for the waveform, the inspector's sections on keys, time and
// rendering, the timeline's keys, and what the editor remembers of the folder.
//
// Keys (the session passes them on): Delete removes the selected keys; Ctrl+C copies
// them and Ctrl+V pastes them at the play head; Ctrl+D duplicates them after their span;
// Ctrl+A selects every key of the selected tracks; L loops the selection's span; Home
// fits the whole demo into the timeline; G switches between the dope sheet and the
// curves; B shows or hides the spectrum's bands; Ctrl+R renders the loop to a video,
// Ctrl+Shift+R the selection's span.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/editor_memory.h"
#include "editor/layout_splitters.h"
#include "editor/music_overview.h"
#include "editor/picture_view.h"
#include "editor/render_panel.h"
#include "editor/time_tools.h"
#include "editor/timeline_panel.h"
#include "editor/timeline_state.h"
#include "editor/track_edits.h"
#include "editor/track_groups.h"
#include "editor/transport.h"
#include "platform/gui_layer.h"

// What the session lends the workspace for a frame or a key.
struct WorkspaceContext {
  TrackEdits& edits;
  Transport& transport;
  const std::vector<TrackGroup>& groups;
  std::string& currentTrack;
  bool& looping;
  std::array<int, 2>& loopRows;
  std::function<char(const std::string& track)> mark;  // '!' in conflict, '*' unsaved
  int sceneCount = 8;
};

struct WorkspaceOptions {
  std::filesystem::path dataFolder;  // --data: its shaders, drawings and music play in renders
  std::filesystem::path saveFolder;  // where the memory file goes, and what renders are named after
  std::function<std::filesystem::path(const std::string& track)> trackPath;
  bool remember = true;  // write the memory file (not after a still picture)
};

class TimelineWorkspace {
 public:
  explicit TimelineWorkspace(WorkspaceOptions options);
  TimelineWorkspace(const TimelineWorkspace&) = delete;
  TimelineWorkspace& operator=(const TimelineWorkspace&) = delete;

  // What the folder's memory file says, taken into the workspace (the layout, the view);
  // the session moves the transport and sets the loop. Nothing when there is none (or it
  // is ignored: `problem`).
  std::optional<EditorMemory> recall(std::string& problem);
  // Writes the memory file when anything in it changed (and the folder exists).
  void remember(const WorkspaceContext& context);

  // The parts' places for this frame.
  EditorLayout layout() const;
  // The picture, the splitters and the timeline (the session draws the inspector's
  // window and calls the sections below in it).
  void drawFrame(WorkspaceContext& context, unsigned pictureTexture);
  // The inspector's sections; drawKeys returns true when a key at the play head was asked for.
  bool drawKeys(WorkspaceContext& context);
  void drawTime(WorkspaceContext& context);
  void drawRender(WorkspaceContext& context);
  // Before a still picture: waits for the music's waveform.
  void waitForMusic();

  // True when the workspace took the key.
  bool handleKey(const GuiKeyPress& press, WorkspaceContext& context);

  TimelineState& timeline() { return state_; }
  RenderPanel& render() { return render_; }

 private:
  void takeDecodedMusic();
  EditorMemory memoryNow(const WorkspaceContext& context) const;
  TimelineContext timelineContext(WorkspaceContext& context);
  RenderPanelContext renderContext(WorkspaceContext& context);

  WorkspaceOptions options_;
  TimelineState state_;
  TimelinePanel panel_;
  TimeTools timeTools_;
  RenderPanel render_;
  std::optional<PictureView> picture_;
  LayoutSplitters splitters_;
  LayoutSizes sizes_;
  struct DecodedMusic {
    std::unique_ptr<MusicOverview> overview;
    std::string problem;
  };
  std::unique_ptr<MusicOverview> music_;
  std::future<DecodedMusic> decoding_;
  std::string memoryWritten_;  // what the file holds, as far as this editor knows
  bool viewFitted_ = false;    // the view was set (from memory or fitted) once
};
