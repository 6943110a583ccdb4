// The content tools as a demo maker runs them: --help, unknown options and names, missing
// output folders, smart2png on a damaged drawing, bad files, sizes and numbers, and what
// music_generator --check fails.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../audio/test_music.h"
#include "assets/resources.h"
#include "support/hostile_drawings.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct Tool {
  const char* name;
  const char* binary;
};

const Tool tools[] = {{"drawing_generator", DRAWING_GENERATOR_BINARY}, {"track_generator", TRACK_GENERATOR_BINARY},
                      {"music_generator", MUSIC_GENERATOR_BINARY},     {"dialog_picture", DIALOG_PICTURE_BINARY},
                      {"smart2png", SMART2PNG_BINARY},                 {"icon_generator", ICON_GENERATOR_BINARY}};

// Each test runs the tools in a fresh, empty working folder.
class ContentTools : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_.file(""));
  }
  void TearDown() override { fs::current_path(previous_); }

  static ProgramResult run(const char* binary, const std::vector<std::string>& arguments) {
    RunningProgram program(binary, arguments);
    EXPECT_TRUE(program.waitForExit(120)) << binary << " did not end";
    return program.result();
  }
  static bool folderEmpty() { return fs::is_empty(fs::current_path()); }

  ScratchFolder folder_;
  fs::path previous_;
};

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST_F(ContentTools, EveryToolAnswersHelpAndWritesNothing) {
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.name);
    const ProgramResult r = run(tool.binary, {"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("usage: " + std::string(tool.name), 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(folderEmpty());
  }
}

// An unknown option is an error, never an output path; so are names the tools do not have.
TEST_F(ContentTools, UnknownOptionsAndNamesAreErrorsThatWriteNothing) {
  struct Case {
    const char* binary;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {DRAWING_GENERATOR_BINARY, {"--bogus"}, "unknown option --bogus"},
      {DRAWING_GENERATOR_BINARY, {"out", "--only", "nobody"}, "no drawing named \"nobody\""},
      {DRAWING_GENERATOR_BINARY, {"--only"}, "--only needs a NAME"},
      {TRACK_GENERATOR_BINARY, {"--bogus"}, "unknown option --bogus"},
      {MUSIC_GENERATOR_BINARY, {"--bogus"}, "unknown option --bogus"},
      {MUSIC_GENERATOR_BINARY, {"--solo", "lead,nobody", "solo.ogg"}, "no instrument named \"nobody\""},
      {DIALOG_PICTURE_BINARY, {"--bogus"}, "unknown option --bogus"},
      {DIALOG_PICTURE_BINARY, {"picture.bmp", "--bogus"}, "unknown option --bogus"},
      {SMART2PNG_BINARY, {"--bogus", "out.png"}, "unknown option --bogus"},
      {SMART2PNG_BINARY, {"--overlay", "0", "out.png"}, "from 1 to 10, not 0"},
      {SMART2PNG_BINARY, {"--overlay", "11", "out.png"}, "from 1 to 10, not 11"},
      {SMART2PNG_BINARY, {"--overlay", "three", "out.png"}, "from 1 to 10, not three"},
      {ICON_GENERATOR_BINARY, {"--bogus"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.binary) + " " + c.arguments.front());
    const ProgramResult r = run(c.binary, c.arguments);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(folderEmpty());
  }
}

// A file to be written into a folder that is not there is refused at once, naming the
// folder, before the long work (a 157-second render for music_generator).
TEST_F(ContentTools, AMissingOutputFolderIsNamedFirst) {
  struct Case {
    const char* binary;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {{MUSIC_GENERATOR_BINARY, {"missing/Musik.ogg"}},
                        {MUSIC_GENERATOR_BINARY, {"--solo", "bass", "missing/bass.ogg"}},
                        {DIALOG_PICTURE_BINARY, {"missing/startscreen.bmp"}},
                        {SMART2PNG_BINARY, {"--overlay", "3", "missing/overlay.png"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.binary) + " " + c.arguments.back());
    const ProgramResult r = run(c.binary, c.arguments);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("no such folder: missing"), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_TRUE(folderEmpty());
  }
}

// A canvas 2147483647 pixels high has no picture at any size: one line and an error, not
// a crash in the PNG writer. The same drawing with its real height draws.
TEST_F(ContentTools, Smart2pngRefusesADrawingItCannotDraw) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(loadResourceFile("Data\\gfx\\smart\\overlay\\jaw.smart", bytes));
  std::ofstream("jaw.smart", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ProgramResult r = run(SMART2PNG_BINARY, {"jaw.smart", "jaw.png"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file("jaw.png"));

  for (int i = 0; i < 4; ++i) bytes[8 + i] = i < 3 ? 0xFF : 0x7F;  // height 2147483647
  std::ofstream("tall.smart", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  r = run(SMART2PNG_BINARY, {"tall.smart", "tall.png"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("tall.smart"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("tall.png"));
}

// --check passes the shipped soundtrack, and fails a silent one and one whose loop seam
// jumps further than the music around it, each of the demo's exact length.
TEST_F(ContentTools, MusicCheckFailsSilenceAndAClickingSeam) {
  const ProgramResult shipped = run(MUSIC_GENERATOR_BINARY, {"--check", VORLUND_BUILD_DIR "/Data/Musik.ogg"});
  EXPECT_EQ(shipped.exitCode, 0) << shipped.out;
  EXPECT_NE(shipped.out.find("result            ok"), std::string::npos) << shipped.out;

  constexpr long length = 6913742;  // row 1944 at 93 beats per minute, 44100 Hz
  ASSERT_TRUE(test_music::writeVorbis("silent.ogg", length, test_music::silence(), 2, 44100, 0.0f));
  // A low tone that moves little from sample to sample, lifted towards its end so that the
  // last sample lies far from the restart sample, without any jump on the way.
  const auto lifted = [](long frame, int) {
    const double lift = std::clamp((frame - (length - 44100)) / 44100.0, 0.0, 1.0);
    return static_cast<float>(0.3 * std::sin(2.0 * test_music::pi * 50.0 * frame / 44100.0) + 0.4 * lift);
  };
  ASSERT_TRUE(test_music::writeVorbis("seam.ogg", length, lifted, 2, 44100, 0.0f));

  const ProgramResult silent = run(MUSIC_GENERATOR_BINARY, {"--check", "silent.ogg"});
  EXPECT_EQ(silent.exitCode, 1) << silent.out;
  EXPECT_NE(silent.out.find("** silent **"), std::string::npos) << silent.out;
  EXPECT_EQ(silent.out.find("** larger than the jumps around it **"), std::string::npos) << silent.out;

  const ProgramResult seam = run(MUSIC_GENERATOR_BINARY, {"--check", "seam.ogg"});
  EXPECT_EQ(seam.exitCode, 1) << seam.out;
  EXPECT_NE(seam.out.find("** larger than the jumps around it **"), std::string::npos) << seam.out;
  EXPECT_EQ(seam.out.find("** silent **"), std::string::npos) << seam.out;
  EXPECT_NE(seam.out.find("duration          6913742 samples"), std::string::npos) << seam.out;
}

// What once aborted a tool, hung it or passed in silence: each gives one line naming the
// file or the option, and a failure. A drawing is read only from a regular file of a
// bounded size and must keep the drawing limits; a size is bounded; a write is checked up
// to its close; a number is the whole word.
TEST_F(ContentTools, BadFilesSizesAndNumbersGiveOneLineAndAFailure) {
  const auto put = [](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  std::vector<std::uint8_t> logo;
  ASSERT_TRUE(loadEmbeddedResource("DATA_VORLUND.SMART", logo));
  put("logo.smart", logo);
  put("parts.smart", hostileDrawings()[3].bytes);  // 200000 one-point parts, 2.4 MB
  put("afile", {1, 2, 3});
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // A folder nothing can be written into; root writes into any folder of its own.
  std::string locked = "locked", lockedLine = "cannot write locked/vorlund.smart: Permission denied";
  if (geteuid() == 0) {
    locked = "/proc/vorlund-tools-test/drawings";
    lockedLine = "cannot make the folder /proc/vorlund-tools-test/drawings";
  } else {
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const std::string drawings = VORLUND_SOURCE_DIR "/data/drawings";
  struct Case {
    const char* binary;
    std::vector<std::string> arguments;
    int exitCode;
    std::string line;
  };
  const std::vector<Case> cases = {
      {DRAWING_GENERATOR_BINARY, {locked}, 1, lockedLine},
      {DRAWING_GENERATOR_BINARY, {"afile"}, 1, "cannot write into afile: it is not a folder"},
      {DRAWING_GENERATOR_BINARY, {""}, 2, "OUT_DIR is an empty name"},
      {SMART2PNG_BINARY, {"parts.smart", "out.png"}, 1, "parts.smart\" refused: more than 4096 parts"},
      {SMART2PNG_BINARY, {"logo.smart", "out.png", "--long", "100000"}, 2, "--long takes a number of pixels from 16 to 4096, not 100000"},
      {SMART2PNG_BINARY, {"--overlay", "1", "out.png", "--dir", drawings, "--size", "100000x100000"}, 2,
       "--size takes WxH, each from 1 to 4096, not 100000x100000"},
      {SMART2PNG_BINARY, {"folder", "out.png"}, 1, "cannot read folder: it is a folder"},
      {SMART2PNG_BINARY, {"fifo", "out.png"}, 1, "cannot read fifo: it is not a regular file"},
      {SMART2PNG_BINARY, {"/dev/zero", "out.png"}, 1, "cannot read /dev/zero: it is not a regular file"},
      {SMART2PNG_BINARY, {"logo.smart", "/dev/full"}, 1, "cannot write /dev/full: No space left on device"},
      {SMART2PNG_BINARY, {"--overlay", "1", "/dev/full", "--dir", drawings}, 1, "cannot write /dev/full: No space left"},
      {DIALOG_PICTURE_BINARY, {"/dev/full"}, 1, "cannot write /dev/full: No space left on device"},
      {DIALOG_PICTURE_BINARY, {"picture.bmp", "/dev/full"}, 1, "cannot write /dev/full: No space left on device"},
      {SMART2PNG_BINARY, {"logo.smart", "out.png", "--long", "abc"}, 2, "--long takes a number of pixels from 16 to 4096, not abc"},
      {SMART2PNG_BINARY, {"logo.smart", "out.png", "--long", "800px"}, 2, "not 800px"},
      {SMART2PNG_BINARY, {"logo.smart", "out.png", "abc"}, 2, "PART is a part number from 0 to 4095, not abc"},
      {SMART2PNG_BINARY, {"--overlay", "1", "out.png", "--jaw", "abc"}, 2, "--jaw takes a jaw opening from -1 to 1, not abc"},
      {SMART2PNG_BINARY, {"--overlay", "1", "out.png", "--jaw", "nan"}, 2, "not nan"},
      {SMART2PNG_BINARY, {"--overlay", "1", "out.png", "--part", "abc"}, 2, "--part takes an intro part from -1 to 4095, not abc"},
      {SMART2PNG_BINARY, {"--overlay", "1", "out.png", "--size", "640x360x2"}, 2, "not 640x360x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fs::path(c.binary).filename().string() + " " + c.arguments.front() + " " + c.arguments.back());
    const ProgramResult r = run(c.binary, c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("out.png"));
  }
  if (geteuid() != 0) fs::permissions(locked, fs::perms::owner_all);
}
