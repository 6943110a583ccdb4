// Renders from the panel: the child's command, its progress read back, the temporary
// folder with the editor's tracks, and the ends a render can come to. A small script
// stands in for the program.
#include "editor/render_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "capture/capture_progress.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Waits for the job to end, polling as the panel does each frame.
void finish(RenderJob& job) {
  // The 30 second limit keeps a child that never ends from hanging the test; on timeout the loop
  // just stops, and the state checks that follow fail instead.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (job.running() && std::chrono::steady_clock::now() < until) {
    // Each poll reads back what the child has printed so far, and later checks of percent and
    // message rest on these reads.
    job.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The body runs behind a shell line, and owner_all makes the file executable so start can run it;
// the name is fixed, so a second call in one scratch folder overwrites the first script.
fs::path script(const ScratchFolder& scratch, const std::string& body) {
  const fs::path path = scratch.path() / "vorlund-stand-in";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before its permissions change and before any child runs it.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

RenderRequest request(const ScratchFolder& scratch) {
  RenderRequest r;
  r.firstRow = 96;
  r.lastRow = 223;
  r.width = 320;
  r.height = 180;
  r.cut = "extended";
  r.output = scratch.path() / "out.mp4";
  // Each key is row, value and interpolation: primaryScene holds value 5 from row 0 and value 3
  // from row 96.
  r.tracks = {{"primaryScene", {{0, 5, 0}, {96, 3, 0}}}};
  r.trackPath = [](const std::string& name) { return fs::path("tracks/extended") / ("sync_" + name + ".track"); };
  return r;
}

}  // namespace

// Only the last part of the folder's path names the file, with a trailing slash ignored, and a
// one-row span still writes both rows.
TEST(RenderJob, NamesTheFileAfterTheFolderAndTheRows) {
  EXPECT_EQ(renderFileName("mydemo", 96, 223), "mydemo-rows-96-223.mp4");
  EXPECT_EQ(renderFileName("/home/me/mydemo/", 0, 127), "mydemo-rows-0-127.mp4");
  EXPECT_EQ(renderFileName("vorlund-data", 5, 5), "vorlund-data-rows-5-5.mp4");
}

TEST(RenderJob, AsksTheProgramForTheRowsSpan) {
  ScratchFolder scratch;
  // The times come from rows at 60/93/8 s each: 96 rows give 7.741935 s, and --to uses the end of
  // row 223, so 224 rows give 18.064516 s, both to six places.
  const std::vector<std::string> arguments = renderArguments(request(scratch), "/tmp/x");
  const std::vector<std::string> expected{"--data",   "/tmp/x",   "--cut",     "extended",
                                          "--window", "320x180",  "--from",    "7.741935",
                                          "--to",     "18.064516", "--capture", (scratch.path() / "out.mp4").string()};
  EXPECT_EQ(arguments, expected) << "rows 96 to 223 are 128 rows: 4 bars from 96 x 60/93/8 s";
}

TEST(RenderJob, ReadsTheCapturesProgressLines) {
  for (std::int64_t done : {0, 155, 310, 620}) {
    // The percent is integer division of done by total: 155 of 620 gives 25, 310 gives 50, and 620
    // gives 100.
    const std::optional<int> percent = captureProgressPercent(CaptureProgress::line(done, 620, 3.0, 12.0));
    ASSERT_TRUE(percent) << CaptureProgress::line(done, 620, 3.0, 12.0);
    EXPECT_EQ(*percent, static_cast<int>(done * 100 / 620));
  }
  // Lines without the progress form give no percent, so the job's percent only moves on progress
  // lines.
  EXPECT_FALSE(captureProgressPercent("capturing 320x180 at 60 fps"));
  EXPECT_FALSE(captureProgressPercent("wrote out.mp4: 620 frames"));
}

// Counting the arguments, $2 is the folder after --data and ${12} is the path after --capture.
TEST(RenderJob, RendersTheEditorsTracksWithTheFoldersContent) {
  ScratchFolder scratch;
  fs::create_directories(scratch.path() / "data" / "shaders");
  std::ofstream(scratch.path() / "data" / "shaders" / "x.frag") << "void main() {}";
  RenderRequest r = request(scratch);
  r.dataFolder = scratch.path() / "data";
  // The stand-in checks what it was given, then says where, its progress, and what it wrote.
  const fs::path program = script(scratch, R"(
folder=$2
test -f "$folder/tracks/extended/sync_primaryScene.track" || { echo "no tracks"; exit 3; }
test -L "$folder/shaders" && test -f "$folder/shaders/x.frag" || { echo "no link to the shaders"; exit 3; }
echo "$folder" > "$(dirname "$0")/folder-seen"
printf 'capture  50%%  1/2 frames\n'
printf 'capture 100%%  2/2 frames\n'
echo "wrote ${12}"
)");
  RenderJob job;
  std::string error;
  ASSERT_TRUE(job.start(r, program, error)) << error;
  EXPECT_TRUE(job.running());
  finish(job);
  EXPECT_EQ(job.state(), RenderJob::State::Finished) << job.message();
  // The last progress line the child printed, "capture 100%  2/2 frames", sets the percent; printf
  // turns each %% into one %.
  EXPECT_EQ(job.percent(), 100);
  // The message is the child's last line, here the "wrote" line echoing the --capture path.
  EXPECT_EQ(job.message(), "wrote " + r.output.string());
  std::string seen;
  std::getline(std::ifstream(scratch.path() / "folder-seen"), seen);
  ASSERT_FALSE(seen.empty());
  // The folder the child saw is gone after the job ends.
  EXPECT_FALSE(fs::exists(seen)) << "the render's folder is removed once it ends";
  // Removing the folder removes the shaders link, while the file it pointed at stays in the data
  // folder.
  EXPECT_TRUE(fs::exists(scratch.path() / "data" / "shaders" / "x.frag")) << "with the links, not what they point at";
}

TEST(RenderJob, AFailureEndsWithTheChildsLastLine) {
  ScratchFolder scratch;
  // The last line goes to stderr after a stdout line, so the message is taken from both streams,
  // and the exit code of 2 ends the job as Failed.
  const fs::path program = script(scratch, "echo 'capturing'; echo 'ffmpeg is not on PATH: install ffmpeg' >&2; exit 2\n");
  RenderJob job;
  std::string error;
  ASSERT_TRUE(job.start(request(scratch), program, error)) << error;
  finish(job);
  EXPECT_EQ(job.state(), RenderJob::State::Failed);
  EXPECT_EQ(job.message(), "ffmpeg is not on PATH: install ffmpeg");
}

TEST(RenderJob, CancelInterruptsTheChild) {
  ScratchFolder scratch;
  const fs::path program =
      script(scratch, "trap 'echo interrupted: wrote what it had; exit 130' INT\necho started\nwhile :; do sleep 0.05; done\n");
  RenderJob job;
  std::string error;
  ASSERT_TRUE(job.start(request(scratch), program, error)) << error;
  // This waits at most 200 polls of 10 ms, about 2 s, for the trap to be in place.
  for (int i = 0; i < 200 && job.message() != "started"; ++i) {
    job.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  job.cancel();
  finish(job);
  // The child exits with 130, yet a job the user cancelled ends as Cancelled and not as Failed.
  EXPECT_EQ(job.state(), RenderJob::State::Cancelled);
  EXPECT_EQ(job.message(), "interrupted: wrote what it had");
}

TEST(RenderJob, AProgramThatCannotRunFails) {
  ScratchFolder scratch;
  RenderJob job;
  std::string error;
  // A missing program still starts; the failure to run it shows up only after polling, as state
  // and message.
  ASSERT_TRUE(job.start(request(scratch), scratch.path() / "no-such-program", error)) << error;
  finish(job);
  EXPECT_EQ(job.state(), RenderJob::State::Failed);
  EXPECT_EQ(job.message(), "cannot run " + (scratch.path() / "no-such-program").string() + ": No such file or directory");
}
