// Where the editor saves and loads the tracks: a folder laid out as data/, each track at
// the place the program's own copy has there (tracks/sync_TimeSpeed.track; the extended
// cut's in tracks/extended/), so that --data FOLDER plays what was saved.
//
// Unsaved changes are never lost: an autosave writes them beside their files as
// "<file>.autosave", and the next editor on the same folder takes them back as unsaved
// changes. A save removes the autosaves it makes old. An autosave that cannot be read or
// is broken is renamed aside ("<file>.autosave.broken-1"), where no save removes it.
//
// Every file is read through the data-file reader (assets/data_file.h): a FIFO, a
// directory, a device or an oversized file is refused at once, with the reason.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/track_edits.h"

// "1 track", "2 tracks".
std::string trackCount(std::size_t count);

class TrackFolder {
 public:
  // The file of a track, relative to the folder.
  using TrackPath = std::function<std::filesystem::path(const std::string& trackName)>;

  TrackFolder(std::filesystem::path root, TrackPath trackPath);

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path fileOf(const std::string& trackName) const { return root_ / trackPath_(trackName); }
  std::filesystem::path autosaveOf(const std::string& trackName) const;

  // Writes every track of the model, each file whole or not at all. On success the tracks
  // count as saved; on the first failure it stops, and `message` says what failed.
  bool save(TrackEdits& edits, std::string& message) const;
  // Reads every track file the folder has into the model, a step of undo for each track
  // that changes, and removes the autosaves of the tracks read, which now hold their files;
  // files that are missing, unreadable or broken are left out and named in `message`,
  // with what is wrong (their autosaves stay). Returns the number of tracks read.
  int load(TrackEdits& edits, std::string& message) const;

  // Writes the unsaved tracks beside their files; false with `message` on a failure.
  bool autosave(const TrackEdits& edits, std::string& message) const;
  // Takes the autosaves found back into the model as unsaved changes (a step of undo each)
  // and returns how many; the files stay until the next save. Each autosave that cannot
  // be read or is broken is moved aside, and a line in `problems` says so.
  int restoreAutosaves(TrackEdits& edits, std::vector<std::string>& problems) const;
  // Removes the autosave of a track whose unsaved changes were given up.
  void discardAutosave(const std::string& trackName) const;

 private:
  // Where a broken autosave of the track goes: the first free "<autosave>.broken-N".
  std::filesystem::path brokenAutosaveName(const std::string& trackName) const;
  // Renames it aside and returns the line that says why and where to.
  std::string setAside(const std::string& trackName, const std::string& problem) const;

  std::filesystem::path root_;
  TrackPath trackPath_;
};
