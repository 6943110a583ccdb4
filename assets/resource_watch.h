// Notices which resources changed in the resource folder (--data DIR): a file that was
// written, appeared or went away since the last look. It compares each file's
// modification time and size with what it saw before, which costs one stat per resource.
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
    bool exists = false;
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const std::filesystem::path& path);

  std::filesystem::path folder_;
  std::map<std::string, Stamp> stamps_;
};
