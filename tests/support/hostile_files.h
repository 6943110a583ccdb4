// Files that a data folder or the editor's folder may hold in place of a good one: each
// kind of thing a reader must refuse (or bear) without a crash, a hang or a flood of
// memory, made at a path so that the tests of every reader share one table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/data_file.h"

enum class HostileFile {
  ReadError,        // a link to /proc/self/mem: its read fails with EIO
  Fifo,             // a FIFO with no writer: an open that waits blocks for ever
  Directory,
  EndlessDevice,    // a link to /dev/zero: a read to the end never ends
  Oversize,         // one byte more than its kind may have (sparse: it costs no disk)
  Empty,
  Missing,
};

// Every one of them, for tables of cases.
const std::vector<HostileFile>& allHostileFiles();
// A short name for test messages ("FIFO").
std::string hostileFileName(HostileFile file);

// Replaces whatever is at `path` with that file (Missing removes it); the folders on the
// way are made. `kind` sizes the oversized file.
void placeHostileFile(const std::filesystem::path& path, HostileFile file, DataFileKind kind);

// The reason the reader gives for it, as the lines say it; empty for Empty and Missing,
// which are no failure to read.
std::string hostileFileReason(HostileFile file, DataFileKind kind);
