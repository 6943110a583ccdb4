// Brings the running demo up to date with the resource folder (--data DIR): once a second
// it looks for changed files; a track reads its keys again, a shader's programs are
// rebuilt (one that no longer compiles or links keeps running as it was), a drawing
// reloads. A file that cannot be read or is broken changes nothing that runs; a file
// that was removed gives way to the embedded copy. Every reload and every failure is one
// line, printed on stderr and kept for whoever shows it (the editor).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "assets/data_file.h"
#include "assets/resource_watch.h"
#include "assets/sync_tracks.h"

// A track's file as it is after a change on disk.
struct TrackFileChange {
  std::string file;            // the file in the folder
  std::vector<SyncKey> keys;   // what the demo reads now: the file's keys, or the embedded copy's once it is gone
  bool gone = false;           // the file (or its folder) was removed
};

// What a track did with them.
enum class TrackTaken {
  Took,        // the track plays the new keys
  AlreadyHad,  // it had them already (the editor's own save, say)
  Refused,     // it keeps its own; the one who refused says why
};

class ContentReload {
 public:
  // How a track takes its new keys; by default they replace the old ones at once. The
  // editor passes its own, so that a reload is an edit it can undo and never replaces
  // changes that are not saved.
  using TakeKeys = std::function<TrackTaken(SyncTrack& track, TrackFileChange change)>;

  explicit ContentReload(TakeKeys takeKeys = {});

  // Looks at the files when a second has passed since the last look.
  void poll();
  // Looks at them now.
  void checkNow();

  // Every line so far, oldest first.
  const std::vector<std::string>& lines() const { return lines_; }
  // Shaders rebuilt and drawings loaded again so far (what the editor's snapshots follow).
  int shadersReloaded() const { return shadersReloaded_; }
  int drawingsReloaded() const { return drawingsReloaded_; }

 private:
  void reloadResource(const std::string& resourceName);
  void reloadTrack(const std::string& resourceName, const std::string& path, const DataFile& file, bool removed);
  void reloadShader(const std::string& resourceName, const std::string& path, const DataFile& file, bool removed);
  void reloadDrawing(const std::string& resourceName, const std::string& path, const DataFile& file, bool removed);
  void say(const std::string& line);

  ResourceWatch watch_;
  TakeKeys takeKeys_;
  std::chrono::steady_clock::time_point lastLook_;
  std::vector<std::string> lines_;
  int shadersReloaded_ = 0;
  int drawingsReloaded_ = 0;
};

// Replaces a track's keys (the default way a reloaded track takes them).
TrackTaken replaceTrackKeys(SyncTrack& track, TrackFileChange change);
