// A file written under a temporary name beside its final one and renamed over it only
// once it is complete, so that a run that fails or is interrupted never removes or
// truncates an existing file.
//
// The temporary name says what it is: ".clip.mp4.vorlund-partial-4242-Xq3zAb.mp4" for
// "clip.mp4" written by process 4242 (the extension stays last, since writers such as
// ffmpeg choose the format by it). The file is locked while its run lives, so one left
// behind by a run that was killed is recognised, and removed by the next run that writes
// into the same folder.
#pragma once

#include <filesystem>
#include <string>

class PartialFile {
 public:
  PartialFile() = default;
  ~PartialFile();  // removes the temporary file unless it was committed
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Makes a new empty file in the folder of `finalPath` (of the file a symbolic link
  // there points to), after clearing that folder of the partial files of runs that are
  // gone. False, with the reason in `error`, when the folder takes no file.
  bool create(const std::string& finalPath, std::string& error);

  // Where to write, and a descriptor open for writing there.
  const std::string& path() const { return path_; }
  int descriptor() const { return fd_; }

  // Flushes the file to the disk and puts it in place of the final one. False, with the
  // reason in `error`, when it cannot; the final file is then as it was.
  bool commit(std::string& error);

 private:
  std::string path_;
  std::string finalPath_;
  int fd_ = -1;  // holds the lock that tells live partial files from stale ones
};

// Removes from `folder` the partial files whose runs have ended without finishing them
// (killed, or lost with the machine). Returns how many went.
int removeStalePartialFiles(const std::filesystem::path& folder);
