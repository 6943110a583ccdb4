// "Loop" unchecked in the start-up dialog: the demo ends by itself at the end of the music.
// A copy of the program plays a two-second soundtrack so the end comes quickly.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../audio/test_music.h"
#include "launcher/dialog_layout.h"
#include "support/private_display.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

TEST(StartupDialogLoop, UncheckedLoopEndsTheDemoAtTheEndOfTheMusic) {
  PrivateDisplay display(1024, 768);
  ASSERT_TRUE(display.ready()) << display.error();
  ScratchFolder dir;
  std::filesystem::create_directories(dir.file("Data"));
  ASSERT_TRUE(test_music::writeVorbis(dir.file("Data/Musik.ogg"), 2 * 44100, test_music::sine(110.0, 0.3)));
  const std::string program = dir.file("vorlund");
  std::filesystem::copy_file(VORLUND_BINARY, program);

  // The child finds the music in its working directory.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.file(""));
  RunningProgram demo(program, {}, {display.environment(), "SDL_AUDIODRIVER=dummy"});
  std::filesystem::current_path(previous);

  const unsigned long dialog = display.waitForWindow("Vorlund - Quillstart", 15);
  ASSERT_NE(dialog, 0u) << "no dialog window";
  const WindowGeometry g = display.geometry(dialog);
  const DialogLayout layout = startupDialogLayout(464, 600);
  for (const DialogRect& r : {layout.loop, layout.fullscreen, layout.demo}) {
    ASSERT_TRUE(display.click(g.x + r.x + r.width / 2, g.y + r.y + r.height / 2));
  }
  ASSERT_NE(display.waitForWindow("Vorlund", 15), 0u) << "no demo window";
  ASSERT_TRUE(demo.waitForExit(30)) << "the demo did not end with its music";
  EXPECT_EQ(demo.result().exitCode, 0) << demo.result().err;
}
