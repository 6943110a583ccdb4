// Partial files: named for what they are, and cleared away once the run that wrote one is
// gone, but never while it lives.
#include "capture/partial_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended.
pid_t endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

TEST(PartialFile, IsHiddenBesideItsTargetAndNamedForWhatItIs) {
  ScratchFolder folder;
  const std::string target = folder.file("clip.mp4");
  std::ofstream(target) << "earlier";
  std::string path;
  {
    PartialFile file;
    std::string error;
    ASSERT_TRUE(file.create(target, error)) << error;
    path = file.path();
    const std::string name = fs::path(path).filename().string();
    EXPECT_EQ(name.rfind(".clip.mp4.vorlund-partial-" + std::to_string(getpid()) + "-", 0), 0u) << name;
    EXPECT_EQ(fs::path(path).extension(), ".mp4") << "ffmpeg picks the format by it";
    EXPECT_EQ(fs::path(path).parent_path(), folder.path());
    EXPECT_EQ(removeStalePartialFiles(folder.path()), 0) << "its own run lives";
    EXPECT_TRUE(fs::exists(path));
  }
  EXPECT_FALSE(fs::exists(path)) << "removed when it was not committed";
  EXPECT_EQ(fileBytes(target), "earlier");

  PartialFile file;
  std::string error;
  ASSERT_TRUE(file.create(target, error)) << error;
  ASSERT_EQ(write(file.descriptor(), "new", 3), 3);
  ASSERT_TRUE(file.commit(error)) << error;
  EXPECT_EQ(fileBytes(target), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(PartialFile, OnlyThoseOfEndedRunsAreStale) {
  ScratchFolder folder;
  const std::string ended = std::to_string(endedProcess());
  const std::string living = std::to_string(getppid());  // not this process, and alive
  const struct {
    std::string name;
    bool stale;
  } files[] = {
      {".clip.mp4.vorlund-partial-" + ended + "-Ab3dEf.mp4", true},
      {".take two.mkv.vorlund-partial-" + ended + "-000000.mkv", true},
      {".clip.vorlund-partial-" + ended + "-q1W2e3", true},  // a target without an extension
      {".clip.mp4.vorlund-partial-" + living + "-Ab3dEf.mp4", false},
      {".clip.mp4.vorlund-partial-" + ended + "-Ab3d.mp4", false},  // not a name of ours
      {"clip.mp4.vorlund-partial-" + ended + "-Ab3dEf.mp4", false},
      {".clip.mp4.vorlund-partial--Ab3dEf.mp4", false},
      {".clip.partial-Ab3dEf.mp4", false},
      {"clip.mp4", false},
  };
  for (const auto& file : files) std::ofstream(folder.file(file.name)) << "x";
  // A writer whose id means nothing here (another machine's, on a shared folder) still
  // holds its lock.
  const std::string locked = ".far.mp4.vorlund-partial-" + ended + "-zzzzzz.mp4";
  std::ofstream(folder.file(locked)) << "x";
  const int fd = open(folder.file(locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);

  EXPECT_EQ(removeStalePartialFiles(folder.path()), 3);
  for (const auto& file : files) EXPECT_EQ(fs::exists(folder.file(file.name)), !file.stale) << file.name;
  EXPECT_TRUE(fs::exists(folder.file(locked)));
  close(fd);
  EXPECT_EQ(removeStalePartialFiles(folder.path()), 1) << "its lock is gone with it";
}
