/*
 * Makes an empty file under a hidden temporary name beside its final path, and commit renames it
 * over that path; until a commit succeeds, the destructor deletes the temporary file, so a failed
 * or abandoned write leaves the final file as it was. Callers create, write at path(), then
 * commit.
 */
#include "capture/partial_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

// A successful commit clears path_, so only an uncommitted file is removed here.
PartialFile::~PartialFile() {
  if (!path_.empty()) std::remove(path_.c_str());
}

bool PartialFile::create(const std::string& finalPath, std::string& error) {
  fs::path target = finalPath;
  std::error_code linkError;
  // Writing through a link replaces what it points to, not the link.
  if (fs::is_symlink(target, linkError)) {
    const fs::path resolved = fs::weakly_canonical(target, linkError);
    if (!linkError) target = resolved;
  }
  const std::string extension = target.extension().string();
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A hidden name: ".clip.partial-XXXXXX.mp4" for "clip.mp4".
  std::string name = target.stem().string();
  name.insert(0, 1, '.');
  name.append(".partial-XXXXXX").append(extension);
  std::string pattern = (folder / name).string();
  // The suffix length is the extension's length, so for ".mp4" mkstemps keeps the last 4
  // characters and fills the six X before them.
  const int fd = mkstemps(pattern.data(), static_cast<int>(extension.size()));
  if (fd < 0) {
    error = "cannot write " + finalPath + ": " + std::strerror(errno);
    return false;
  }
  // mkstemps makes the file private; the finished file gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  path_ = pattern;
  finalPath_ = target.string();
  return true;
}

bool PartialFile::commit(std::string& error) {
  if (std::rename(path_.c_str(), finalPath_.c_str()) != 0) {
    error = "cannot put the finished file in place of " + finalPath_ + ": " + std::strerror(errno);
    return false;
  }
  path_.clear();
  return true;
}
