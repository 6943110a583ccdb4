// A fresh folder of the running test's own under the temporary directory, made with
// mkdtemp (Windows: a new folder of a random name) and removed with its contents: two
// checkouts running their suites at the same time never write to the same file.
#pragma once

#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder();  // named after the running test; throws when no folder can be made
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path in the folder; "" is the folder itself.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};
