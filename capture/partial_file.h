// A file written under a temporary name beside its final one and renamed over it only
// when there is something to put in its place, so that an existing file is never
// removed or truncated by a run that fails or is interrupted before its first frame.
#pragma once

#include <string>

class PartialFile {
 public:
  PartialFile() = default;
  ~PartialFile();  // removes the temporary file unless it was committed
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Makes a new empty file in the folder of `finalPath` (of the file a symbolic link
  // there points to), named after it and keeping its extension, which writers such as
  // ffmpeg choose the format by. False, with `error` set, when that folder takes no file.
  bool create(const std::string& finalPath, std::string& error);

  // Where to write.
  const std::string& path() const { return path_; }

  // Puts the file in place of the final one. False, with `error` set, when it cannot.
  bool commit(std::string& error);

 private:
  std::string path_;
  std::string finalPath_;
};
