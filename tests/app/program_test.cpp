// Runs the program itself: exit codes and the lines it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "support/run_program.h"

TEST(Program, UnknownArgumentExitsTwoWithOneLine) {
  const ProgramResult r = runVorlund({"--bogus"}, {"DISPLAY="});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "vorlund: unknown argument: --bogus (try --help)\n");
}

TEST(Program, HelpAndVersion) {
  EXPECT_EQ(runVorlund({"--help"}).exitCode, 0);
  const ProgramResult v = runVorlund({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out.rfind("vorlund ", 0), 0u);
}

TEST(Program, OldGlVersionIsRefusedWithTheGpuMessage) {
  const ProgramResult r = runVorlund({"--window", "160x120", "--seconds", "1"}, {"MESA_GL_VERSION_OVERRIDE=4.1COMPAT"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("ERROR: GPU incompatibility: Your GPU need to be able to handle OpenGL version [4.2] "
                       "Your current GPU is compatible with version [4.1]."),
            std::string::npos)
      << r.err;
}

TEST(Program, RunsForTheGivenSecondsAndReportsStats) {
  const ProgramResult r = runVorlund({"--window", "160x120", "--seconds", "1", "--stats"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("ticks (\\d+) frames (\\d+)"))) << r.out;
  EXPECT_NEAR(std::stoi(m[1]), 60, 20) << "the ticks follow the music";
  EXPECT_GT(std::stoi(m[2]), 0);
}

TEST(Program, MissingMusicEndsWithTheFileOpenCodeAndNamesTheFile) {
  // A copy of the program in a folder with no music beside it or below the working directory.
  const std::string dir = ::testing::TempDir() + "vorlund-no-music";
  std::filesystem::create_directories(dir);
  const std::string copy = dir + "/vorlund";
  std::filesystem::copy_file(VORLUND_BINARY, copy, std::filesystem::copy_options::overwrite_existing);
  const int code = runTool({"sh", "-c", "cd " + dir + " && ./vorlund --window 64x48 --seconds 1 2>err.txt"}, {}, 60);
  std::ifstream err(dir + "/err.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  EXPECT_EQ(code, 2);
  EXPECT_NE(text.find("Data/Musik.ogg"), std::string::npos) << text;
}

TEST(Program, DataFolderMustExist) {
  const ProgramResult r = runVorlund({"--data", "/no/such/folder", "--print-tracks"}, {"DISPLAY="});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "vorlund: --data: no such folder: /no/such/folder\n");
}
