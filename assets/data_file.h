// The one way the program reads a file of a data folder (--data) or of the editor's save
// folder: the whole file, or one line saying why not. It never throws and never waits:
// anything but a regular file (a FIFO, a directory, a device such as /dev/zero) is
// refused without a read, and so is a file larger than its kind may be, before it fills
// the memory. The caller words the line around the reason ("cannot read <path>: <reason>;
// using the embedded copy").
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a file holds, for its size limit and the wording of that limit.
enum class DataFileKind { Track, Shader, Drawing, Picture, Other };

// The kind of a file by its name's extension, case ignored (".track", ".autosave" and the
// editor's other track files are tracks; ".frag", ".vert", ".glsl" shaders; ".smart"
// drawings; ".bmp" pictures).
DataFileKind dataFileKindOf(const std::filesystem::path& path);

// The most bytes a file of that kind may have: many times the largest real content, and
// small enough that reading it does no harm.
std::uintmax_t dataFileSizeLimit(DataFileKind kind);
// "a track file", "a shader", ... as the limit's line names it.
const char* dataFileKindName(DataFileKind kind);

enum class DataFileState {
  Present,  // a regular file; read whole by readDataFile
  Missing,  // nothing of that name (or a link to nothing)
  Refused,  // something that cannot serve: `reason` says what
};

struct DataFile {
  DataFileState state = DataFileState::Missing;
  std::vector<std::uint8_t> bytes;
  // When refused, one line without the path: strerror for an I/O error, or what the
  // file is ("a FIFO, not a regular file", "… bytes, more than the 16 MiB a track file may have").
  std::string reason;
};

// The whole file, within the limit of its kind.
DataFile readDataFile(const std::filesystem::path& path, DataFileKind kind);

// Whether the path names a regular file, looked at without opening it: Present (no
// bytes), Missing or Refused. For files that a library reads by their path (the music).
DataFile checkDataFile(const std::filesystem::path& path);

// The reason for a file of `size` bytes (unknown: more than it said) over the limit of its kind.
std::string tooLargeReason(std::optional<std::uintmax_t> size, DataFileKind kind);

// For the platform readers: the bytes of an opened file of `statedSize` bytes (as the
// system says; it may lie or grow), read through `readSome` (the bytes it put at `to`, 0 at
// the end, -1 with `error` set), refused past the limit of its kind. The read stops one byte
// past the limit, so a file cannot fill the memory whatever it says.
using ReadSome = std::function<std::int64_t(std::uint8_t* to, std::size_t room, std::string& error)>;
DataFile readBoundedBytes(std::int64_t statedSize, DataFileKind kind, const ReadSome& readSome);
