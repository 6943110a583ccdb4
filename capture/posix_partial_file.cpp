#include "capture/partial_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/warning.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* marker = ".vorlund-partial-";

// The process id in a partial file's name, or 0 when the name is not one of ours:
// "." NAME marker PID "-" six letters or digits, then the extension.
pid_t writerOf(const std::string& name) {
  const std::size_t at = name.find(marker);
  if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return 0;
  std::size_t i = at + std::strlen(marker);
  const std::size_t digits = i;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  if (i == digits || i - digits > 9 || i >= name.size() || name[i] != '-') return 0;
  const auto pid = static_cast<pid_t>(std::atol(name.substr(digits, i - digits).c_str()));
  ++i;
  for (int k = 0; k < 6; ++k, ++i) {
    if (i >= name.size() || !std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
  }
  if (i < name.size() && name[i] != '.') return 0;
  return pid;
}

bool processLives(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// A partial file is stale once no process holds its lock. Its writer's id in the name
// covers the moment between making the file and locking it.
bool stale(const fs::path& file, pid_t writer) {
  if (writer == getpid() || processLives(writer)) return false;
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  const bool unlocked = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return unlocked;
}

}  // namespace

int removeStalePartialFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const pid_t writer = writerOf(entry->path().filename().string());
    if (writer > 0 && stale(entry->path(), writer) && unlink(entry->path().c_str()) == 0) ++removed;
  }
  return removed;
}

PartialFile::~PartialFile() {
  if (fd_ >= 0) close(fd_);
  if (!path_.empty()) unlink(path_.c_str());
}

bool PartialFile::create(const std::string& finalPath, std::string& error) {
  fs::path target = finalPath;
  std::error_code linkError;
  // Writing through a link replaces what it points to, not the link.
  if (fs::is_symlink(target, linkError)) {
    const fs::path resolved = fs::weakly_canonical(target, linkError);
    if (!linkError) target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (const int removed = removeStalePartialFiles(folder); removed > 0) {
    inform("removed %d partial file%s left in %s by runs that did not finish", removed, removed == 1 ? "" : "s",
           folder.c_str());
  }
  const std::string extension = target.extension().string();
  std::string name(1, '.');
  name.append(target.filename().string()).append(marker).append(std::to_string(getpid()));
  name.append("-XXXXXX").append(extension);
  std::string pattern = (folder / name).string();
  const int fd = mkostemps(pattern.data(), static_cast<int>(extension.size()), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  flock(fd, LOCK_EX);  // a new file: nobody else holds it
  // mkostemps makes the file private; the finished file gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  fd_ = fd;
  path_ = pattern;
  finalPath_ = target.string();
  return true;
}

bool PartialFile::commit(std::string& error) {
  // Whatever the disk could not take shows up here at the latest.
  if (fsync(fd_) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (rename(path_.c_str(), finalPath_.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  path_.clear();
  // The rename reaches the disk with the folder's entry.
  const fs::path folder = fs::path(finalPath_).has_parent_path() ? fs::path(finalPath_).parent_path() : fs::path(".");
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return true;
}
