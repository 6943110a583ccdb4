// The soundtrack that cannot be read as a file; where it is looked for is in
// music_lookup_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/music.h"
#include "support/hostile_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

// The decoder opens the music by its path: a FIFO there would wait for a writer for ever.
TEST(MusicFileDeathTest, AFifoForTheMusicEndsTheProgramWithOneLine) {
  ScratchFolder scratch;
  placeHostileFile(scratch.path() / "Data" / "Musik.ogg", HostileFile::Fifo, DataFileKind::Other);
  EXPECT_EXIT(
      {
        alarm(20);  // a hang ends the child by a signal, which fails the test
        fs::current_path(scratch.path());
        openMusic(true, false);
      },
      ::testing::ExitedWithCode(2), "^Audio: cannot open \"Data/Musik.ogg\": a FIFO, not a regular file \\(error 2\\)\n$");
}
