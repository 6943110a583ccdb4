// Reading a data file on POSIX: the type is looked at before the open and again on the
// opened descriptor (the name may have been replaced in between), and the open does not
// wait for a writer, so a FIFO never blocks; the read stops one byte past the limit, so a
// file that lies about its size (procfs) or grows while it is read cannot fill the memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assets/data_file.h"

namespace {

DataFile refused(std::string reason) {
  DataFile file;
  file.state = DataFileState::Refused;
  file.reason = std::move(reason);
  return file;
}

DataFile missing() { return DataFile{}; }

bool meansMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// Empty for a regular file, otherwise what it is instead.
std::string notRegular(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a directory, not a regular file";
  if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
  if (S_ISCHR(mode)) return "a character device, not a regular file";
  if (S_ISBLK(mode)) return "a block device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

DataFile checkDataFile(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    const int error = errno;
    return meansMissing(error) ? missing() : refused(std::strerror(error));
  }
  if (std::string what = notRegular(status.st_mode); !what.empty()) return refused(std::move(what));
  DataFile file;
  file.state = DataFileState::Present;
  return file;
}

DataFile readDataFile(const std::filesystem::path& path, DataFileKind kind) {
  DataFile file = checkDataFile(path);
  if (file.state != DataFileState::Present) return file;

  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    return meansMissing(error) ? missing() : refused(std::strerror(error));
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return refused(std::strerror(errno));
  if (std::string what = notRegular(status.st_mode); !what.empty()) return refused(std::move(what));
  return readBoundedBytes(status.st_size, kind, [&fd](std::uint8_t* to, std::size_t room, std::string& error) {
    for (;;) {
      const ssize_t got = ::read(fd.get(), to, room);
      if (got >= 0) return static_cast<std::int64_t>(got);
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return std::int64_t{-1};
    }
  });
}
