#include "capture/png_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <stb_image_write.h>

#include "capture/partial_file.h"

namespace {

void append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without an error is a full device all the same.
      error = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The program's own descriptors by their names: the bytes go to the descriptor itself,
// where the shell put it (after what was written there before). Opening the name again
// would start a regular file behind it from its beginning, and a rename would swap the
// file for another. -1 for any other path.
int namedDescriptor(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t length = std::strlen(prefix);
    if (path.rfind(prefix, 0) != 0 || path.size() == length || path.size() > length + 6) continue;
    if (path.find_first_not_of("0123456789", length) != std::string::npos) continue;
    return std::stoi(path.substr(length));
  }
  return -1;
}

// Devices, pipes and terminals take the bytes where they are: no rename can replace them.
bool isOtherThanARegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool writeInPlace(int fd, const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = writeAll(fd, bytes, error);
  if (close(fd) != 0 && written) {
    error = std::strerror(errno);
    return false;
  }
  return written;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4) == 0) {
    error = "the picture cannot be encoded";
    return false;
  }
  if (const int descriptor = namedDescriptor(path); descriptor >= 0) {
    return writeInPlace(fcntl(descriptor, F_DUPFD_CLOEXEC, 0), bytes, error);
  }
  if (isOtherThanARegularFile(path)) {
    return writeInPlace(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC), bytes, error);
  }
  PartialFile file;
  return file.create(path, error) && writeAll(file.descriptor(), bytes, error) && file.commit(error);
}
