// Sync tracks held in memory for tests: the application's track device reads them
// through its stream callbacks instead of the embedded files.
#pragma once

#include <string>
#include <vector>

#include "assets/sync_tracks.h"

// Creates the track device reading from memory; every file starts empty.
void useMemoryTracks();
// Sets the keys the file of track `name` holds (before the track is registered).
void setMemoryTrack(const std::string& name, const std::vector<SyncKey>& keys);
// Registers `name` with one key holding `value` everywhere (or replaces its keys).
void setTrackValue(const std::string& name, float value);
