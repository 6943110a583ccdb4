// Screenshots reach their file whole or not at all: a failure gives its reason and leaves
// an earlier picture as it was, and no temporary file stays behind.
#include "capture/png_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Noise, so that the PNG is about as large as its pixels (16 KB).
std::vector<std::uint8_t> picture(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  std::uint32_t state = 1;
  for (std::uint8_t& byte : rgba) {
    state = state * 214013u + 2531011u;
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  return rgba;
}

// The pixels of a PNG file, empty when it is none.
std::vector<std::uint8_t> pixelsOf(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (data == nullptr) return {};
  std::vector<std::uint8_t> pixels(data, data + w * h * 4);
  stbi_image_free(data);
  return pixels;
}

std::size_t entries(const ScratchFolder& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()));
}

// Files may grow no larger than `bytes` while it lives; a write past that fails with
// EFBIG instead of raising SIGXFSZ. A full disk without a disk to fill.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

}  // namespace

TEST(PngWriter, WritesANewFileAndReplacesAnOldOneWhole) {
  ScratchFolder folder;
  const std::string shot = folder.file("shot.png");
  const std::vector<std::uint8_t> rgba = picture(64, 64);
  std::string error;
  ASSERT_TRUE(writePng(shot, 64, 64, rgba, error)) << error;
  EXPECT_EQ(pixelsOf(shot), rgba);

  std::ofstream(shot, std::ios::binary | std::ios::trunc) << "an earlier picture";
  ASSERT_TRUE(writePng(shot, 64, 64, rgba, error)) << error;
  EXPECT_EQ(pixelsOf(shot), rgba);
  EXPECT_EQ(entries(folder), 1u) << "no temporary file is left";
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(shot).permissions()) & 0777, 0666 & ~mask);

  // Through a link, the file it points to is replaced and the link stays.
  const std::string link = folder.file("latest.png");
  fs::create_symlink("shot.png", link);
  ASSERT_TRUE(writePng(link, 32, 32, picture(32, 32), error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(pixelsOf(shot), picture(32, 32));
}

TEST(PngWriter, AFailedWriteKeepsTheEarlierPictureAndSaysWhy) {
  ScratchFolder folder;
  const std::string shot = folder.file("shot.png");
  const std::string earlier(3000, 'x');
  std::ofstream(shot, std::ios::binary) << earlier;
  std::string error;
  bool written = true;
  {
    const FileSizeLimit limit(4096);
    written = writePng(shot, 64, 64, picture(64, 64), error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(fileBytes(shot), earlier);
  EXPECT_EQ(entries(folder), 1u) << "the temporary file was removed";
}

TEST(PngWriter, TargetsThatAreNoRegularFile) {
  ScratchFolder folder;
  const struct {
    std::string path;
    bool written;
    std::string error;
  } cases[] = {
      // Written in place: a rename could not replace a device.
      {"/dev/null", true, ""},
      {"/dev/full", false, "No space left on device"},
      {folder.file(""), false, "Is a directory"},
      {folder.file("missing/shot.png"), false, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(writePng(c.path, 16, 16, picture(16, 16), error), c.written);
    EXPECT_EQ(error, c.error);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(entries(folder), 0u);
}

// "--screenshot T /dev/stdout > file" after other output: the picture follows what the
// descriptor holds, in the same file.
TEST(PngWriter, ADescriptorByItsNameIsWrittenToDirectly) {
  ScratchFolder folder;
  const std::string file = folder.file("out");
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "HEAD", 4), 4);
  std::string error;
  EXPECT_TRUE(writePng("/dev/fd/" + std::to_string(fd), 16, 16, picture(16, 16), error)) << error;
  EXPECT_EQ(write(fd, "TAIL", 4), 4) << "the descriptor is still open";
  close(fd);
  const std::string bytes = fileBytes(file);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "HEAD");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "TAIL");
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()) + 4,
                                              static_cast<int>(bytes.size() - 8), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(data, data + 16 * 16 * 4), picture(16, 16));
  stbi_image_free(data);
  EXPECT_EQ(entries(folder), 1u);

  EXPECT_FALSE(writePng("/dev/fd/987654", 16, 16, picture(16, 16), error));
  EXPECT_EQ(error, "Bad file descriptor");
}
