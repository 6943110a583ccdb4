/*
 * Runs the editor around the demo's frame loop. Before each pass, eachPass turns queued key
 * presses into transport requests and edits, applies the transport, polls file reloading, settles
 * conflicts and autosaves every ten seconds; overFrame counts frames a second and draws the panel.
 * Edits live in edits_, disk work goes through folder_, and conflicts_ holds tracks whose files
 * changed under unsaved edits, which Save refuses while any remain. The constructor restores
 * autosaves and the remembered state; the destructor and the callback given to lastChance_ both
 * write unsaved changes as autosaves.
 */
#include "editor/editor_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/resources.h"
#include "core/warning.h"
#include "engine/track_registry.h"
#include "platform/gui_layer.h"

namespace {

constexpr auto autosaveInterval = std::chrono::seconds(10);

std::vector<std::string> trackNames() {
  std::vector<std::string> names;
  for (const auto& [name, track] : registeredTracks()) names.push_back(name);
  return names;
}

// Each track where the program's own copy lies in data/: the cut's track files.
TrackFolder::TrackPath trackPaths() {
  // The base name is read once, when the function is made, and kept in the lambda; each call maps
  // a track name to its stored resource path in data/.
  return [baseName = trackDevice()->baseName](const std::string& name) {
    return std::filesystem::path(resourceDataPath(storedResourceName(trackFileName(baseName, name))));
  };
}

}  // namespace

EditorSession::EditorSession(Registries& registries, EditorOptions options)
    : registries_(registries),
      options_(std::move(options)),
      edits_(registeredTracks()),
      folder_(options_.saveFolder, trackPaths()),
      groups_(groupTracks(trackNames())),
      workspace_({options_.reloadFolder ? options_.saveFolder : std::filesystem::path(), options_.saveFolder,
                  trackPaths(), options_.remember}) {
  // First the first track of the first group, then primaryScene whenever that track exists.
  if (!groups_.empty() && !groups_.front().tracks.empty()) selected_ = groups_.front().tracks.front();
  if (edits_.track("primaryScene") != nullptr) selected_ = "primaryScene";
  // At most one byte fewer than the field holds is copied, so a longer path is cut short.
  std::strncpy(folderField_.data(), options_.saveFolder.string().c_str(), folderField_.size() - 1);
  std::vector<std::string> autosaveProblems;
  // Restored autosaves come back as unsaved edits; every problem goes to stderr.
  if (const int restored = folder_.restoreAutosaves(edits_, autosaveProblems); restored > 0) {
    say("took back the unsaved changes of " + trackCount(static_cast<std::size_t>(restored)) +
        " from the autosaves in " + options_.saveFolder.string());
  }
  for (const std::string& problem : autosaveProblems) {
    warn("%s", problem.c_str());
    status_ = problem;  // the panel shows the last one; stderr has them all
  }
  if (options_.reloadFolder) {
    // Each change found on disk goes through takeFileKeys, which can refuse it when it would
    // replace unsaved edits.
    reload_.emplace([this](SyncTrack& track, TrackFileChange change) { return takeFileKeys(track.name, std::move(change)); });
  }
  std::string memoryProblem;
  // The loop settings are always taken from memory; the row and the pause only when remembering is
  // on.
  if (const std::optional<EditorMemory> memory = workspace_.recall(memoryProblem)) {
    looping_ = memory->looping;
    loopRows_ = {memory->loopFirst, memory->loopLast};
    if (options_.remember) {
      transport_.requestRow(memory->row);
      transport_.requestPause(memory->paused);
    }
  }
  if (!memoryProblem.empty()) warn("%s", memoryProblem.c_str());
  // Called here so a folder already present counts as seen; without it, a folder removed later
  // would be taken as never there and no message would come.
  folderThere();
  startGuiLayer();
  setWindowTitle("Vorlund editor");
  lastChance_.emplace([this] { keepUnsavedAtTheEnd(); });
}

EditorSession::~EditorSession() {
  // Unsaved edits become autosaves and the workspace's memory is written before the lastChance_
  // callback is dropped and the GUI layer stops.
  keepUnsavedAtTheEnd();
  workspace_.remember(workspaceContext());
  lastChance_.reset();
  stopGuiLayer();
}

void EditorSession::say(const std::string& line) {
  inform("%s", line.c_str());
  status_ = line;
}

void EditorSession::eachPass(FrameLoop& loop) {
  handleKeys();
  // The loop rows are set right each pass, whatever was typed: {-4, -9} becomes {0, 0}.
  loopRows_[0] = std::max(0, loopRows_[0]);
  loopRows_[1] = std::max(loopRows_[0], loopRows_[1]);
  transport_.setLoop(looping_ ? std::optional<RowRange>(RowRange{loopRows_[0], loopRows_[1]}) : std::nullopt);
  transport_.apply(loop, registries_);
  if (reload_) {
    reload_->poll();
    // Only a line added since the last pass replaces the status, so the panel's own messages are
    // not overwritten each pass by an old reload line.
    if (reload_->lines().size() > reloadLinesShown_) {
      reloadLinesShown_ = reload_->lines().size();
      status_ = reload_->lines().back();  // already on stderr
    }
  }
  // Conflicts whose track holds what its file holds again end without a choice.
  for (const std::string& track : conflicts_.settleAgreeing(edits_)) {
    say(track + " holds what its file holds again; nothing to choose");
  }
  autosaveWhenDue();
}

void EditorSession::overFrame() {
  ++framesCounted_;
  const auto now = Clock::now();
  if (now - fpsSince_ >= std::chrono::seconds(1)) {
    // Frames over the elapsed seconds, rounded: 59 frames in 1.02 s gives 58.
    framesPerSecond_ = static_cast<int>(std::lround(framesCounted_ / std::chrono::duration<double>(now - fpsSince_).count()));
    framesCounted_ = 0;
    fpsSince_ = now;
  }
  beginGuiFrame();
  if (visible_) {
    drawPanel();
  } else {
    // With the panel hidden no text field can take input, so handleKeys does not drop keys as
    // typing.
    typing_ = false;
  }
  drawGuiFrame();
}

void EditorSession::drawStill() {
  workspace_.waitForMusic();
  // The panel's windows size themselves to their contents over the first frames.
  for (int frame = 0; frame < 3; ++frame) {
    beginGuiFrame();
    drawPanel();
    // The first two frames are thrown away; only the third, drawn after the windows have sized
    // themselves, is shown.
    if (frame < 2) skipGuiFrame();
  }
  drawGuiFrame();
}

void EditorSession::handleKeys() {
  for (const GuiKeyPress& press : takeGuiKeyPresses()) keysPressed_.push_back(press);
  // Presses wait in keysPressed_ while the transport still holds requests, so each acts on the
  // place the previous request left, once transport_.apply has run.
  while (!keysPressed_.empty() && !transport_.hasRequests()) {
    const GuiKeyPress press = keysPressed_.front();
    keysPressed_.pop_front();
    // While a text field takes input, queued presses are dropped, not kept for later.
    if (typing_) continue;
    WorkspaceContext context = workspaceContext();
    if (workspace_.handleKey(press, context)) continue;
    // Ctrl steps a bar, Shift a beat, neither a row; Ctrl wins when both are held.
    const int step = press.control ? rowsPerBar : press.shift ? rowsPerBeat : 1;
    switch (press.key) {
      case GuiKey::Tab: visible_ = !visible_; break;
      case GuiKey::Space: transport_.requestPause(!transport_.paused()); break;
      case GuiKey::Left: transport_.requestStep(step, false); break;
      case GuiKey::Right: transport_.requestStep(step, true); break;
      case GuiKey::Home:
        if (press.control) transport_.requestRow(0);
        break;
      case GuiKey::Up: selectNeighbour(-1); break;
      case GuiKey::Down: selectNeighbour(1); break;
      case GuiKey::Insert: insertKeyHere(); break;
      case GuiKey::Delete: deleteKeyHere(); break;
      case GuiKey::Z:
        if (press.control && press.shift) redo();
        else if (press.control) undo();
        break;
      case GuiKey::Y:
        if (press.control) redo();
        break;
      case GuiKey::S:
        if (press.control) save();
        break;
      default: break;
    }
  }
}

void EditorSession::selectNeighbour(int direction) {
  std::vector<std::string> order;
  for (const TrackGroup& group : groups_) order.insert(order.end(), group.tracks.begin(), group.tracks.end());
  auto it = std::find(order.begin(), order.end(), selected_);
  // A selected track in no group leaves the selection as it is; the ends clamp, so Up on the first
  // track stays there.
  if (it == order.end() || order.empty()) return;
  const auto index = static_cast<int>(it - order.begin()) + direction;
  selected_ = order[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(order.size()) - 1))];
}

int EditorSession::currentRow() const { return static_cast<int>(std::floor(transport_.place().row)); }

void EditorSession::insertKeyHere() {
  const SyncTrack* track = edits_.track(selected_);
  if (track == nullptr) return;
  const int row = currentRow();
  if (edits_.keyAt(selected_, row) != nullptr) return;
  // The new key holds the value the track has there, with the interpolation of the key before.
  const int before = keySearch(*track, row);
  const int previous = before < 0 ? -before - 2 : before;
  const int type =
      previous >= 0 ? track->keys[static_cast<std::size_t>(previous)].type : static_cast<int>(Interpolation::Hold);
  edits_.setKey(selected_, {row, static_cast<float>(trackValueAt(*track, row)), type});
}

void EditorSession::deleteKeyHere() { edits_.deleteKey(selected_, currentRow()); }

void EditorSession::undo() {
  // The label is taken first, while it still names the step being undone; the status changes only
  // when something was undone.
  const std::string what = edits_.undoLabel();
  if (edits_.undo()) status_ = "undid: " + what;
}

void EditorSession::redo() {
  const std::string what = edits_.redoLabel();
  if (edits_.redo()) status_ = "redid: " + what;
}

void EditorSession::save() {
  // The folder is taken afresh from the field, so a new path typed there also moves where later
  // autosaves go.
  folder_ = TrackFolder(folderField_.data(), trackPaths());
  if (saveMeetsConflicts()) {
    std::string names;
    for (const auto& [track, conflict] : conflicts_.pending()) names += (names.empty() ? "" : ", ") + track;
    say("not saved: the files of " + names + " changed on disk under unsaved changes; choose Keep mine or Take theirs first");
    return;
  }
  std::string message;
  folder_.save(edits_, message);
  say(message);
}

void EditorSession::load() {
  folder_ = TrackFolder(folderField_.data(), trackPaths());
  std::string message;
  folder_.load(edits_, message);
  say(message);
}

// [autosaves and conflicts]

bool EditorSession::folderThere() {
  std::error_code error;
  if (std::filesystem::is_directory(folder_.root(), error)) {
    folderSeen_ = folder_.root();
    folderGoneSaid_ = false;
    return true;
  }
  // A folder that was never there (vorlund-data before the first save) is made by the
  // first autosave; one that went away waits, so that putting it back (a move, a copy, a
  // checkout) finds its place free.
  if (folderSeen_ != folder_.root()) return true;
  // Said once each time the folder goes, and only when there are edits to lose; finding the folder
  // again resets it.
  if (!folderGoneSaid_ && edits_.hasUnsaved()) {
    folderGoneSaid_ = true;
    say("the folder " + folder_.root().string() +
        " is gone: the unsaved changes stay in the editor, their autosaves wait for the folder to come back, "
        "and Save makes it again");
  }
  return false;
}

bool EditorSession::writeAutosaves() {
  std::string message;
  if (folder_.autosave(edits_, message)) return true;
  say("autosave failed: " + message);
  return false;
}

void EditorSession::autosaveWhenDue() {
  // At most every ten seconds; the workspace's memory is written on the same beat, even with
  // nothing unsaved.
  if (Clock::now() - lastAutosave_ < autosaveInterval) return;
  autosaveNow();
  workspace_.remember(workspaceContext());
}

void EditorSession::autosaveNow() {
  // The clock restarts even when nothing is written, so the next check waits ten seconds instead
  // of coming every pass.
  lastAutosave_ = Clock::now();
  if (!edits_.hasUnsaved() || !folderThere()) return;
  writeAutosaves();
}

void EditorSession::keepUnsavedAtTheEnd() {
  lastAutosave_ = Clock::now();
  const std::vector<std::string> unsaved = edits_.unsavedTracks();
  if (unsaved.empty()) return;
  if (writeAutosaves()) {
    say("kept the unsaved changes of " + trackCount(unsaved.size()) + " as autosaves in " +
        folder_.root().string() + "; the editor takes them back when it opens that folder again");
  }
}

TrackTaken EditorSession::takeFileKeys(const std::string& track, TrackFileChange change) {
  const bool gone = change.gone;
  // Only a Conflict falls through to the message below; the other outcomes tell the watcher
  // whether the file's keys were taken.
  switch (conflicts_.fileChanged(edits_, track, std::move(change.keys), gone)) {
    case TrackConflicts::Outcome::Reloaded: return TrackTaken::Took;
    case TrackConflicts::Outcome::InStep: return TrackTaken::AlreadyHad;
    case TrackConflicts::Outcome::Settled:
      say(change.file + " agrees with the editor's " + track + " again; nothing to choose");
      return TrackTaken::AlreadyHad;
    case TrackConflicts::Outcome::Conflict: break;
  }
  say(change.file + (gone ? " was removed" : " changed on disk") + " under unsaved changes of " + track +
      ": the editor keeps them (and their autosave); choose in the panel: Keep mine (Save writes them over the "
      "file) or Take theirs");
  autosaveNow();  // the autosave holds what the file no longer does
  return TrackTaken::Refused;
}

void EditorSession::keepMine(const std::string& track) {
  if (!conflicts_.keepMine(edits_, track)) return;
  say("kept your " + track + "; Save writes it over its file");
}

void EditorSession::takeTheirs(const std::string& track) {
  if (!conflicts_.takeTheirs(edits_, track)) return;
  // No autosave may bring back what was just given up (undo still can).
  folder_.discardAutosave(track);
  say("took the file's keys of " + track + " (Ctrl+Z brings yours back)");
}

bool EditorSession::saveMeetsConflicts() const {
  if (conflicts_.empty()) return false;
  // The conflicts are about the watched folder's files; a save elsewhere meets none.
  std::error_code targetError;
  std::error_code watchedError;
  // Both paths are made canonical so the same folder written two ways compares equal.
  const auto target = std::filesystem::weakly_canonical(folder_.root(), targetError);
  const auto watched = std::filesystem::weakly_canonical(resourceFolder(), watchedError);
  return targetError || watchedError || target == watched;  // in doubt, ask first
}
