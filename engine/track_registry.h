// The application's sync tracks: one device reading the embedded track files, the tracks
// registered by name, and the value of a registered track at the current music position.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "assets/sync_tracks.h"
#include "assets/track_cuts.h"

// Creates the device of a cut ("sync_<name>.track" files for the original, read from the
// embedded resources).
void createTrackDevice(TrackCut cut = TrackCut::Original);
void destroyTrackDevice();
SyncDevice* trackDevice();

// A registered track, kept by whoever reads it so that no name is looked up on a tick. It
// refers to the track itself: a reload of its file and the editor's edits replace the keys
// of that same track, so the handle follows them. It is valid until destroyTrackDevice();
// whatever keeps one is built after createTrackDevice() and gone before the device is.
class TrackHandle {
 public:
  TrackHandle() = default;  // no track: reading it ends the process as an unknown name does
  explicit TrackHandle(const SyncTrack& track) : track_(&track) {}
  const SyncTrack* track() const { return track_; }

 private:
  const SyncTrack* track_ = nullptr;
};

// Makes sure the track exists and can be read, and returns it. Registering twice is
// harmless and gives the same track.
TrackHandle registerTrack(std::string_view name);

// The handle of a registered track, by name (the editor, tests). A name that was never
// registered ends the process with exit code 1.
TrackHandle trackNamed(std::string_view name);

// The track's value at the music position of this very call.
float trackValueNow(TrackHandle track);
// The track's value at a music position in seconds.
float trackValueAtPosition(TrackHandle track, double musicSeconds);

// Every registered track by name (in name order).
const std::map<std::string, SyncTrack*>& registeredTracks();
