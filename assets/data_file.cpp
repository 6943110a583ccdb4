// The kinds of data files and their size limits; the reading itself is platform code
// (posix_data_file.cpp, win32_data_file.cpp).
#include "assets/data_file.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "core/utf8_path.h"

namespace {

constexpr std::uintmax_t mebibyte = 1024 * 1024;
constexpr std::size_t firstChunk = 64 * 1024;

DataFile refused(std::string reason) {
  DataFile file;
  file.state = DataFileState::Refused;
  file.reason = std::move(reason);
  return file;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

DataFileKind dataFileKindOf(const std::filesystem::path& path) {
  std::string name = lowerCase(utf8FromPath(path.filename()));
  // The editor's own files beside a track ("x.track.autosave", "x.track.saving").
  for (const char* editorEnding : {".autosave", ".saving"}) {
    const std::string ending = editorEnding;
    if (name.size() > ending.size() && name.ends_with(ending)) name.resize(name.size() - ending.size());
  }
  const std::string extension = lowerCase(utf8FromPath(pathFromUtf8(name).extension()));
  if (extension == ".track") return DataFileKind::Track;
  if (extension == ".frag" || extension == ".vert" || extension == ".glsl") return DataFileKind::Shader;
  if (extension == ".smart") return DataFileKind::Drawing;
  if (extension == ".bmp") return DataFileKind::Picture;
  return DataFileKind::Other;
}

std::uintmax_t dataFileSizeLimit(DataFileKind kind) {
  // The largest real files: a track of a few hundred bytes, a shader of a few KiB, the
  // intro animation's 0.5 MiB of drawing, the dialog's 0.8 MiB picture.
  switch (kind) {
    case DataFileKind::Track: return 16 * mebibyte;  // some 1.8 million keys
    case DataFileKind::Shader: return 4 * mebibyte;
    case DataFileKind::Drawing: return 64 * mebibyte;
    case DataFileKind::Picture: return 64 * mebibyte;
    case DataFileKind::Other: return 64 * mebibyte;
  }
  return 64 * mebibyte;
}

const char* dataFileKindName(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::Track: return "a track file";
    case DataFileKind::Shader: return "a shader";
    case DataFileKind::Drawing: return "a drawing";
    case DataFileKind::Picture: return "a picture";
    case DataFileKind::Other: return "a data file";
  }
  return "a data file";
}

std::string tooLargeReason(std::optional<std::uintmax_t> size, DataFileKind kind) {
  const std::string limit =
      "the " + std::to_string(dataFileSizeLimit(kind) / mebibyte) + " MiB " + dataFileKindName(kind) + " may have";
  return size ? std::to_string(*size) + " bytes, more than " + limit : "more than " + limit;
}

DataFile readBoundedBytes(std::int64_t statedSize, DataFileKind kind, const ReadSome& readSome) {
  const std::uintmax_t limit = dataFileSizeLimit(kind);
  if (statedSize < 0 || static_cast<std::uintmax_t>(statedSize) > limit) {
    return refused(tooLargeReason(static_cast<std::uintmax_t>(statedSize), kind));
  }
  DataFile file;
  file.state = DataFileState::Present;
  try {
    // Room for the size it says and one byte more, to see the end without a second pass.
    std::vector<std::uint8_t>& bytes = file.bytes;
    bytes.resize(std::max<std::size_t>(static_cast<std::size_t>(statedSize) + 1, firstChunk));
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) {
        if (filled > limit) {
          return refused(tooLargeReason(std::nullopt, kind));  // it grew, or says 0 as procfs files do
        }
        bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(2 * bytes.size(), limit + 1)));
      }
      std::string error;
      const std::int64_t got = readSome(bytes.data() + filled, bytes.size() - filled, error);
      if (got < 0) return refused(std::move(error));
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    bytes.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    return refused("out of memory");
  }
  return file;
}
