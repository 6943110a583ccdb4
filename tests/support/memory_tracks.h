// Sync tracks held in memory for tests: the application's track device reads them
// through its stream callbacks instead of the embedded files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/sync_tracks.h"

// Track files in memory and stream callbacks that read them, for any sync device.
void clearMemoryFiles();
void setMemoryFile(const std::string& fileName, std::vector<std::uint8_t> bytes);
void* openMemoryFile(const char* name, const char* mode);
std::size_t readMemoryFile(void* destination, std::size_t size, std::size_t count, void* stream);
int closeMemoryFile(void* stream);

// Creates the application's track device reading from memory; every file starts empty.
void useMemoryTracks();
// Sets the keys the file of track `name` holds (before the track is registered).
void setMemoryTrack(const std::string& name, const std::vector<SyncKey>& keys);
// Registers `name` with one key holding `value` everywhere (or replaces its keys).
void setTrackValue(const std::string& name, float value);
