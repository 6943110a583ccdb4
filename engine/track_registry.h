// The application's sync tracks: one device reading the embedded track files, and the
// value of a registered track at the current music position.
#pragma once

#include <map>
#include <string>

#include "assets/sync_tracks.h"
#include "assets/track_cuts.h"

// Creates the device of a cut ("sync_<name>.track" files for the original, read from the
// embedded resources).
void createTrackDevice(TrackCut cut = TrackCut::Original);
void destroyTrackDevice();
SyncDevice* trackDevice();

// Makes sure the track exists and can be read by name. Registering twice is harmless.
void registerTrack(const std::string& name);

// The track's value at the music position of this very call. A name that was never
// registered ends the process with exit code 1.
float trackValueNow(const std::string& name);

// Every registered track by name (in name order).
const std::map<std::string, SyncTrack*>& registeredTracks();
