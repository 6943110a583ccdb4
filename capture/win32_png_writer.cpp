// PNG files on Windows: always through a partial file renamed over the target (there are no
// descriptors by name to write to in place).
#include "capture/png_writer.h"

#include <io.h>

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
    const unsigned int want = static_cast<unsigned int>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    const int n = _write(fd, bytes.data() + done, want);
    if (n <= 0) {
      // A write that takes nothing without an error is a full device all the same.
      error = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4) == 0) {
    error = "the picture cannot be encoded";
    return false;
  }
  PartialFile file;
  return file.create(path, error) && writeAll(file.descriptor(), bytes, error) && file.commit(error);
}
