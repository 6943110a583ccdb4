// Files as the content tools read and write them. A read takes only a regular file of a
// bounded size (a folder, a FIFO or a device such as /dev/zero is named and refused, never
// waited on or read without end); a write checks every step up to the close, so a full
// disk is an error. Either way a failure is one line on stderr naming the file.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tool_files {

inline bool readRegularFile(const char* tool, const std::string& path, std::uintmax_t maxBytes,
                            std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, path.c_str(), error.message().c_str());
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    const char* what = std::filesystem::is_directory(status) ? "a folder" : "not a regular file";
    std::fprintf(stderr, "%s: cannot read %s: it is %s\n", tool, path.c_str(), what);
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, path.c_str(), std::strerror(errno));
    return false;
  }
  bytes.clear();
  std::uint8_t chunk[1 << 16];
  bool tooLarge = false;
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (bytes.size() + got > maxBytes) {
      tooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (tooLarge) {
    std::fprintf(stderr, "%s: cannot read %s: it is larger than %ju bytes\n", tool, path.c_str(), maxBytes);
    return false;
  }
  if (failed) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, path.c_str(), std::strerror(readError));
    return false;
  }
  return true;
}

inline bool writeWholeFile(const char* tool, const std::string& path, std::span<const std::uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, path.c_str(), std::strerror(errno));
    return false;
  }
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno;
  if (std::fflush(file) != 0 && error == 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error == 0) return true;
  std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, path.c_str(), std::strerror(error));
  // What was left is a file cut short; a device such as /dev/full stays.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
  return false;
}

}  // namespace tool_files
