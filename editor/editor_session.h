// The editor over the running demo (--edit): its panel, its keys, the transport, the
// track edits with their saves and autosaves, the scene solo, and the reloads of the data
// folder. The frame loop calls eachPass() between the window's events and the clock work,
// and overFrame() after drawing each frame, before showing it.
//
// Keys (not while typing into a field of the panel): Space play or pause; Left and Right
// a row, with Shift a beat, with Ctrl a bar; Ctrl+Home row 0; Up and Down the track before
// or after; Insert a key on the current row, Delete the selected keys (or the key at the
// play head); Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo; Ctrl+S save; Tab hides or shows
// the panel. Escape ends the demo. The timeline's keys are the workspace's
// (editor/timeline_workspace.h).
//
// Unsaved changes outlive every ending the program can catch: the session's end writes
// their autosaves, and so does its last chance (core/last_chance.h) when the process ends
// at once. A track file that changes on disk under unsaved changes never replaces them
// (editor/track_conflicts.h): the panel asks.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/last_chance.h"
#include "editor/track_conflicts.h"
#include "editor/track_edits.h"
#include "editor/track_folder.h"
#include "editor/timeline_workspace.h"
#include "editor/track_groups.h"
#include "editor/transport.h"
#include "engine/content_reload.h"
#include "platform/gui_layer.h"

struct EditorOptions {
  std::filesystem::path saveFolder;  // where Save writes, laid out as data/
  bool reloadFolder = false;         // --data: follow the changes to the folder's files
  bool remember = true;              // go back to the row the folder was left at, and remember where it is left
};

class EditorSession {
 public:
  // Starts the panel on the demo's window; takes back the autosaves of the save folder.
  EditorSession(Registries& registries, EditorOptions options);
  // Keeps what is unsaved as autosaves, and gives the window its own handlers back.
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  void eachPass(FrameLoop& loop);
  void overFrame();
  // The panel laid out and drawn over the frame in the back buffer, for a still picture.
  void drawStill();

 private:
  // [keys and actions] editor_session.cpp
  // Acts on the keys pressed, in order, up to the first that moves the transport: a key
  // after it (Insert) must find the demo where that one put it.
  void handleKeys();
  void selectNeighbour(int direction);
  int currentRow() const;
  void insertKeyHere();
  void deleteKeyHere();
  void undo();
  void redo();
  void save();
  void load();
  void say(const std::string& line);

  // [autosaves and conflicts] editor_session.cpp
  // Every ten seconds; also at once when a file changed under unsaved changes.
  void autosaveWhenDue();
  void autosaveNow();
  // At the end, from the destructor or the last chance: even into a folder that is gone,
  // which it makes again rather than lose the changes.
  void keepUnsavedAtTheEnd();
  // False when the folder the session saw was removed since (the autosaves wait for it).
  bool folderThere();
  bool writeAutosaves();
  TrackTaken takeFileKeys(const std::string& track, TrackFileChange change);
  void keepMine(const std::string& track);
  void takeTheirs(const std::string& track);
  // True when Save would write over files that are in conflict.
  bool saveMeetsConflicts() const;

  // [panel] editor_panel.cpp, the ImGui code
  void drawPanel();
  void drawConflicts();
  void drawTransport();
  void drawScenes();
  void drawFileAndHistory();
  WorkspaceContext workspaceContext();

  Registries& registries_;
  EditorOptions options_;
  TrackEdits edits_;
  TrackFolder folder_;
  TrackConflicts conflicts_;
  Transport transport_;
  std::optional<ContentReload> reload_;
  std::size_t reloadLinesShown_ = 0;
  std::vector<TrackGroup> groups_;
  std::string selected_;  // the current track
  TimelineWorkspace workspace_;

  bool visible_ = true;
  bool typing_ = false;  // a text field of the panel has the keyboard
  std::deque<GuiKeyPress> keysPressed_;
  std::string status_;
  std::array<char, 512> folderField_{};
  int jumpRow_ = 0;
  int moveToRow_ = 0;
  bool looping_ = false;
  std::array<int, 2> loopRows_{0, 31};

  using Clock = std::chrono::steady_clock;
  Clock::time_point fpsSince_ = Clock::now();
  int framesCounted_ = 0;
  int framesPerSecond_ = 0;
  Clock::time_point lastAutosave_ = Clock::now();
  std::filesystem::path folderSeen_;  // the save folder, once it was seen to exist
  bool folderGoneSaid_ = false;

  // Last: it must not outlive anything its work uses.
  std::optional<LastChance> lastChance_;
};
