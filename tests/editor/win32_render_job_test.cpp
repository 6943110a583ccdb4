// The render job on Windows, with the program itself as the child: the data folder's
// content reaches it through the render's folder, the child's last line ends the job, and
// a program that cannot be started fails at once. (The POSIX tests use a shell script as a
// stand-in, which Windows cannot run.)
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "editor/render_job.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

RenderRequest request(const ScratchFolder& scratch) {
  RenderRequest r;
  r.firstRow = 0;
  r.lastRow = 15;
  r.width = 320;
  r.height = 180;
  r.cut = "original";
  r.output = scratch.path() / "out.mp4";
  r.tracks = {{"primaryScene", {{0, 5, 0}}}};
  r.trackPath = [](const std::string& name) { return fs::path("tracks/original") / ("sync_" + name + ".track"); };
  return r;
}

}  // namespace

// The Wine prefix has no ffmpeg.exe, so the real program ends with its one line on that.
TEST(Win32RenderJob, TheProgramsLastLineEndsTheJobAndTheDataStays) {
  ScratchFolder scratch;
  fs::create_directories(scratch.path() / "data" / "shaders");
  std::ofstream(scratch.path() / "data" / "shaders" / "x.frag") << "void main() {}";
  RenderRequest r = request(scratch);
  r.dataFolder = scratch.path() / "data";
  RenderJob job;
  std::string error;
  ASSERT_TRUE(job.start(r, VORLUND_BINARY, error)) << error;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (job.running() && std::chrono::steady_clock::now() < until) {
    job.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(job.state(), RenderJob::State::Failed);
  EXPECT_EQ(job.message(), "capture needs ffmpeg: install the ffmpeg package");
  EXPECT_TRUE(fs::exists(scratch.path() / "data" / "shaders" / "x.frag"));
  EXPECT_FALSE(fs::exists(r.output));
}

TEST(Win32RenderJob, AProgramThatCannotStartFailsAtOnce) {
  ScratchFolder scratch;
  RenderJob job;
  std::string error;
  const fs::path missing = scratch.path() / "no-such-program.exe";
  EXPECT_FALSE(job.start(request(scratch), missing, error));
  EXPECT_EQ(error.rfind("cannot run " + missing.string() + ": ", 0), 0u) << error;
  EXPECT_FALSE(job.running());
}
