// Sync tracks held in memory for tests: the application's track device reads them
// instead of the embedded files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/sync_tracks.h"

// Track files in memory, and the source that reads them for any sync device.
void clearMemoryFiles();
void setMemoryFile(const std::string& fileName, std::vector<std::uint8_t> bytes);
// The origin it gives is the file name.
bool loadMemoryFile(std::string fileName, std::vector<std::uint8_t>& bytes, std::string& origin);

// Creates the application's track device reading from memory; every file starts empty.
void useMemoryTracks();
// Sets the keys the file of track `name` holds (before the track is registered).
void setMemoryTrack(const std::string& name, const std::vector<SyncKey>& keys);
// Registers `name` with one key holding `value` everywhere (or replaces its keys).
void setTrackValue(const std::string& name, float value);
