// POSIX helpers of the capture's child processes: unlinked temporary files for their
// output, and a start in a process group of their own.
#pragma once

#include <spawn.h>

#include <string>
#include <vector>

// An unlinked temporary file, open for reading and writing: it goes away with its last
// descriptor. -1 when none can be made.
int anonymousFile();

// The whole content of an open file, from its start.
std::string readWholeFile(int fd);

// Starts `program` with `arguments` (no shell) in a process group of its own, so that a
// Ctrl-C meant for the capture does not reach it, with the stop signals at their defaults
// and none blocked; its descriptors as `actions` lays them out. 0 with the child in `pid`,
// or the error number of the failure.
int spawnInOwnGroup(const std::string& program, const std::vector<std::string>& arguments,
                    const posix_spawn_file_actions_t& actions, pid_t& pid);
