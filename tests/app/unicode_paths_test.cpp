// File names beyond ASCII on the command line: the program keeps them in UTF-8 and hands
// them to the system as it wants them (UTF-16 on Windows), so a screenshot and a data folder
// with such names work as plain ones do.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../audio/test_music.h"
#include "core/utf8_path.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

const std::string unusualName = "Bild-\xc3\xa4\xc3\xb6\xc3\xbc-\xe6\x97\xa5\xe6\x9c\xac";  // Bild-äöü-日本

}  // namespace

TEST(UnicodePaths, AScreenshotGoesWhereItsNameSays) {
  ScratchFolder folder;
  const std::filesystem::path shot = folder.path() / pathFromUtf8(unusualName + ".png");
  const ProgramResult r = runVorlund({"--window", "64x36", "--screenshot", "0.5", utf8FromPath(shot)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
  EXPECT_EQ(r.err.find("cannot"), std::string::npos) << r.err;
}

// The folder's own short soundtrack is the one that plays: it ends before row 120, which
// the program says.
TEST(UnicodePaths, ADataFolderIsReadFromItsName) {
  ScratchFolder folder;
  const std::string plain = folder.file("Musik.ogg");
  ASSERT_TRUE(test_music::writeVorbis(plain, 44100, test_music::sine(110.0, 0.5)));
  const std::filesystem::path data = folder.path() / pathFromUtf8(unusualName);
  std::filesystem::create_directory(data);
  std::filesystem::rename(pathFromUtf8(plain), data / "Musik.ogg");
  const ProgramResult r = runVorlund({"--data", utf8FromPath(data), "--window", "64x36", "--screenshot", "2",
                                      folder.file("shot.png")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("restarts from its beginning"), std::string::npos) << r.err;
}
