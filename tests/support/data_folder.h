// A resource folder for tests of --data: a fresh temporary folder laid out as data/,
// set as the resource folder while the object lives. Its name carries the test's process
// id, so tests running side by side never share one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class DataFolder {
 public:
  explicit DataFolder(const std::string& name);
  // A folder of its own for the running test (named after it), not set as the resource folder.
  static std::filesystem::path forThisTest(const std::string& name);
  ~DataFolder();  // unsets the resource folder and removes the folder
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file under the folder (path relative to it) and gives it a modification time
  // later than any before, so that a watcher sees the change however fast the test is.
  void write(const std::string& relativePath, const std::string& text);
  void write(const std::string& relativePath, const std::vector<std::uint8_t>& bytes);

 private:
  std::filesystem::path path_;
  int writes_ = 0;
};
