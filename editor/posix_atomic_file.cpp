/*
 * Replaces a file on POSIX so that readers find either the old contents or all of the new ones.
 * The bytes go to a ".saving" file beside the target and are flushed with fsync; a rename then
 * puts that file in the target's place, and the folder is synced. Failures come back as text with
 * the system's reason, and the temporary file is removed.
 */
#include "editor/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string failure(const std::string& what, const std::filesystem::path& path) {
  // The reason comes from errno as it is at this call, so the failing call's errno must still be
  // in place.
  return "cannot " + what + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried; an error or a write of zero bytes fails the
    // whole write.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
  return path.parent_path() / (path.filename().string() + ".saving");
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  std::error_code made;
  // An error making the folders is ignored here; a folder that cannot be made shows up as the open
  // failing below.
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), made);
  const std::filesystem::path temporary = temporaryPathFor(path);
  // O_TRUNC empties a ".saving" file left behind by an earlier attempt.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = failure("write", temporary);
    return false;
  }
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close can change errno, so the write's or fsync's reason is kept and put back before the
  // message is built.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    errno = savedErrno;
    error = failure("write", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  // The temporary file sits in the target's folder, so the rename stays on one filesystem and
  // replaces the target in one step.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = failure("replace", path);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened or synced does not fail the save: the file is already in place.
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}
