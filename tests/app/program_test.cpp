// Runs the program itself: exit codes and the lines it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_folder.h"

// With DISPLAY set empty, the exit code must be 2 and the whole of stderr exactly this one line,
// with nothing else printed before or after it.
TEST(Program, UnknownArgumentExitsTwoWithOneLine) {
  const ProgramResult r = runVorlund({"--bogus"}, {"DISPLAY="});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "vorlund: unknown argument: --bogus (try --help)\n");
}

TEST(Program, HelpAndVersion) {
  EXPECT_EQ(runVorlund({"--help"}).exitCode, 0);
  const ProgramResult v = runVorlund({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  // rfind with a start position of 0 only matches at the very beginning, so this checks that
  // stdout starts with "vorlund ".
  EXPECT_EQ(v.out.rfind("vorlund ", 0), 0u);
}

TEST(Program, OldGlVersionIsRefusedWithTheGpuMessage) {
  // The Mesa override makes the driver report OpenGL 4.1, one step below the 4.2 the message asks
  // for, so the refusal must exit 1 and name both versions.
  const ProgramResult r = runVorlund({"--window", "160x120", "--seconds", "1"}, {"MESA_GL_VERSION_OVERRIDE=4.1COMPAT"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("ERROR: GPU incompatibility: Your GPU need to be able to handle OpenGL version [4.2] "
                       "Your current GPU is compatible with version [4.1]."),
            std::string::npos)
      << r.err;
}

TEST(Program, RunsForTheGivenSecondsAndReportsStats) {
  const ProgramResult r = runVorlund({"--window", "160x120", "--seconds", "1", "--stats", "--stats-every", "0.25"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("ticks (\\d+) frames (\\d+)"))) << r.out;
  // At 60 ticks a second, a one-second run gives about 60 ticks; the tolerance of 20 accepts 40 to
  // 80.
  EXPECT_NEAR(std::stoi(m[1]), 60, 20) << "the ticks follow the music";
  EXPECT_GT(std::stoi(m[2]), 0);
  // The longest stretch without a new frame, within the run, and the scale drawn at.
  const std::regex lastFields(R"(frame_ms_p95 [\d.]+ longest_gap_ms ([\d.]+) render_scale 1\n)");
  ASSERT_TRUE(std::regex_search(r.out, m, lastFields)) << r.out;
  EXPECT_GT(std::stod(m[1]), 0);
  // The longest gap must be positive and below 1000 ms, the length of the whole run, since it is
  // measured within the run.
  EXPECT_LT(std::stod(m[1]), 1000);

  // The clock's lines: taken when the ticks have caught up with the music, so ticks and
  // position agree within a tick or two.
  const std::regex clockLine(
      R"(clock seconds ([\d.]+) ticks (\d+) music ([\d.]+) restarts 0 rewinds 0 frames (\d+)\n)");
  int lines = 0;
  // With --stats-every 0.25 over one second, the run prints several clock lines, each checked on
  // its own: ticks must be 60 times the music position within 2, so music 0.5 allows 28 to 32
  // ticks.
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), clockLine); it != std::sregex_iterator(); ++it) {
    ++lines;
    EXPECT_NEAR(std::stod((*it)[2]), 60 * std::stod((*it)[3]), 2) << it->str();
  }
  EXPECT_GE(lines, 3) << r.out;
}

TEST(Program, MissingMusicEndsWithTheFileOpenCodeAndNamesTheFile) {
  // A copy of the program in a folder with no music beside it or below the working directory.
  ScratchFolder folder;
  const std::string dir = folder.path().string();
  const std::string copy = dir + "/vorlund";
  std::filesystem::copy_file(VORLUND_BINARY, copy, std::filesystem::copy_options::overwrite_existing);
  // The shell runs the copy from its own scratch folder, so neither the program's folder nor the
  // working directory holds Data/Musik.ogg; stderr goes to err.txt, which is read back after the
  // run.
  const int code = runTool({"sh", "-c", "cd " + dir + " && ./vorlund --window 64x48 --seconds 1 2>err.txt"}, {}, 60);
  std::ifstream err(dir + "/err.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(code, 2);
  EXPECT_NE(text.find("Data/Musik.ogg"), std::string::npos) << text;
}

TEST(Program, BenchTimesTheFrameAtAScriptTimeStageByStage) {
  const ProgramResult r = runVorlund({"--window", "64x36", "--bench", "--scene", "1", "--at", "0.5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> names;
  std::istringstream lines(r.out);
  // Every stdout line must be a name and a decimal time and nothing else; a single stray line
  // fails the test.
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(([A-Za-z0-9.]+) (\d+\.\d+))"))) << line;
    names.push_back(m[1]);
  }
  // The order is fixed: the scene's own time first, then the frame's stages, then the whole frame
  // last.
  const std::vector<std::string> expected = {"Scene1",         "frame.primary", "frame.secondary", "frame.transition",
                                             "frame.overlay",  "frame.copies",  "frame.screen",    "frame"};
  EXPECT_EQ(names, expected);

  // A time of 1000 s lies past the end of the music, so the bench must refuse it with exit code 2.
  const ProgramResult late = runVorlund({"--window", "64x36", "--bench", "--scene", "1", "--at", "1000"});
  EXPECT_EQ(late.exitCode, 2);
  EXPECT_NE(late.err.find("--at 1000 is past the end of the music"), std::string::npos) << late.err;
}

TEST(Program, WithoutADisplayExitsOneWithOneLineSayingSo) {
  const struct {
    std::vector<std::string> arguments;
    std::string display;
    std::string line;
  } cases[] = {
      {{"--window", "64x48", "--seconds", "1"}, "DISPLAY=",
       "ERROR: Failed To Register The Window Class. (no display: DISPLAY is not set)\n"},
      {{"--window", "64x48", "--screenshot", "1", "x.png"}, "DISPLAY=:7391",
       "ERROR: Failed To Register The Window Class. (no display: X11: Failed to open display :7391)\n"},
  };
  // One case leaves DISPLAY empty, the other points it at :7391, where the test expects no server
  // to answer; both must exit 1 with the exact line shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    const ProgramResult r = runVorlund(c.arguments, {c.display});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.line);
  }
}

// Offline runs step every frame up to their time, so a huge one is refused before any
// window opens (here there is no display to open one on).
TEST(Program, HugeOfflineTimesAreRefusedAtOnce) {
  // Each of the three offline time options given 1e300 must exit 2 and quote the allowed range of
  // 0 to 3600 seconds.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--screenshot", "1e300", "x.png"}, {"--capture", "x.mp4", "--from", "1e300"},
           {"--capture", "x.mp4", "--to", "1e300"}}) {
    const ProgramResult r = runVorlund(arguments, {"DISPLAY="});
    EXPECT_EQ(r.exitCode, 2) << arguments[0];
    EXPECT_NE(r.err.find("1e300 (0 to 3600 seconds)"), std::string::npos) << r.err;
  }
}

TEST(Program, DataFolderMustExist) {
  // A --data path that does not exist must exit 2 with this exact single line.
  const ProgramResult r = runVorlund({"--data", "/no/such/folder", "--print-tracks"}, {"DISPLAY="});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "vorlund: --data: no such folder: /no/such/folder\n");
}
