// Where the soundtrack is looked for, in order: working directory, beside the program,
// the installed layout <prefix>/share/vorlund/Data/.
#include "engine/music_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A fake install: a scratch root holding a working directory and a program file at
// prefix/bin/vorlund, with no music anywhere until put places some; the three folders searched are
// work, prefix/bin and prefix/share/vorlund.
struct FakeLayout {
  ScratchFolder folder;
  fs::path root = folder.path();
  fs::path work = root / "work";
  fs::path prefix = root / "prefix";
  fs::path program = prefix / "bin" / "vorlund";

  FakeLayout() {
    fs::create_directories(work);
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "";
  }

  // Makes folder/Data/Musik.ogg as a small regular file and returns its path; the tests compare
  // that path in its lexically_normal form.
  fs::path put(const fs::path& folder) const {
    fs::create_directories(folder / "Data");
    std::ofstream(folder / "Data" / "Musik.ogg") << "ogg";
    return folder / "Data" / "Musik.ogg";
  }
};

}  // namespace

TEST(MusicFile, LooksInTheWorkingDirectoryThenBesideTheProgramThenTheInstalledShareFolder) {
  FakeLayout layout;
  EXPECT_EQ(findMusicFile(layout.work, layout.program), "Data/Musik.ogg") << "none: the failure names the usual file";

  // Files are added from the lowest-ranked folder up, so each new one must win over every one
  // placed before it.
  const fs::path installed = layout.put(layout.prefix / "share" / "vorlund");
  EXPECT_EQ(fs::path(findMusicFile(layout.work, layout.program)), installed.lexically_normal());

  const fs::path beside = layout.put(layout.prefix / "bin");
  EXPECT_EQ(fs::path(findMusicFile(layout.work, layout.program)), beside.lexically_normal());

  layout.put(layout.work);
  // A file in the working directory comes back as the relative path, the same string as when
  // nothing is found.
  EXPECT_EQ(findMusicFile(layout.work, layout.program), "Data/Musik.ogg");
}

TEST(MusicFile, AFolderNamedLikeTheFileIsNoMusicAndAnUnknownProgramOnlyUsesTheWorkingDirectory) {
  FakeLayout layout;
  // A directory at the file's name beside the program is passed over, so the installed file is
  // found.
  fs::create_directories(layout.prefix / "bin" / "Data" / "Musik.ogg");
  const fs::path installed = layout.put(layout.prefix / "share" / "vorlund");
  EXPECT_EQ(fs::path(findMusicFile(layout.work, layout.program)), installed.lexically_normal());
  EXPECT_EQ(musicFileCandidates(layout.work, {}).size(), 1u);
  EXPECT_EQ(findMusicFile(layout.work, {}), "Data/Musik.ogg");
}
