// Notices which resources changed in the resource folder (--data DIR): a file that was
// written, appeared, went away or became something else (a FIFO, a directory) since the
// last look. It compares each file's type, modification time and size with what it saw
// before, which costs one stat per resource and never opens a file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ResourceWatch {
 public:
  // Remembers how the folder's files are now.
  ResourceWatch();

  // Names (as stored: upper case) of the resources whose file changed since the last call,
  // in name order. Empty without a resource folder.
  std::vector<std::string> changedResources();

 private:
  struct Stamp {
    std::filesystem::file_type type = std::filesystem::file_type::not_found;
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const std::filesystem::path& path);

  std::filesystem::path folder_;
  std::map<std::string, Stamp> stamps_;
};
