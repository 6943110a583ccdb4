// The live run ends as a viewer expects: Ctrl-C and SIGTERM end it with 130 and 143 after
// the teardown Escape gives (its --stats line is printed then), a SIGHUP that nohup set
// aside does not, a window destroyed by another program ends it like the close box, and a
// minimised window still ends at --seconds. Each run has an X server of its own.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/private_display.h"
#include "support/run_program.h"

namespace {

// Scene 1 draws from its first frame, so a picture in the window means the loop runs.
std::vector<std::string> liveRun(const std::string& seconds) {
  return {"--window", "160x90", "--scene", "1", "--stats", "--seconds", seconds};
}

class LiveRunTest : public testing::Test {
 protected:
  // Starts the demo and waits until its loop draws; 0 when it never did.
  unsigned long start(const std::string& seconds, bool underNohup = false) {
    std::vector<std::string> arguments = liveRun(seconds);
    if (underNohup) arguments.insert(arguments.begin(), VORLUND_BINARY);
    demo_ = std::make_unique<RunningProgram>(underNohup ? "nohup" : VORLUND_BINARY, arguments,
                                             std::vector<std::string>{display_.environment(), "SDL_AUDIODRIVER=dummy"});
    const unsigned long window = display_.waitForWindow("Vorlund", 60);
    if (window == 0 || !display_.waitForPicture(window, 60)) return 0;
    return window;
  }

  PrivateDisplay display_{320, 240};
  std::unique_ptr<RunningProgram> demo_;
};

}  // namespace

TEST_F(LiveRunTest, StopSignalsEndItAsEscapeDoesWithTheirStatus) {
  ASSERT_TRUE(display_.ready()) << display_.error();
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    ASSERT_NE(start("300"), 0u) << "the demo never drew";
    demo_->sendSignal(signal);
    ASSERT_TRUE(demo_->waitForExit(60)) << "the signal did not end the demo";
    const ProgramResult& r = demo_->result();
    EXPECT_EQ(r.exitCode, status) << r.err;
    EXPECT_NE(r.out.find("passes"), std::string::npos) << "ended without the loop's teardown";
    EXPECT_EQ(r.err.find("destroyed"), std::string::npos) << "its own window's teardown is no loss";
  }
}

TEST_F(LiveRunTest, AHangupThatNohupSetAsideStaysIgnored) {
  ASSERT_TRUE(display_.ready()) << display_.error();
  ASSERT_NE(start("300", true), 0u) << "the demo never drew";
  demo_->sendSignal(SIGHUP);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(demo_->running()) << "the hangup ended it: " << demo_->result().exitCode;
  demo_->sendSignal(SIGTERM);
  ASSERT_TRUE(demo_->waitForExit(60));
  EXPECT_EQ(demo_->result().exitCode, 143) << demo_->result().err;
}

// Drawing, the loss may first show as a failed request inside the driver, which ends the
// process at once; minimised, nothing draws and the loop ends with its teardown.
TEST_F(LiveRunTest, AWindowDestroyedByAnotherProgramEndsItLikeTheCloseBox) {
  ASSERT_TRUE(display_.ready()) << display_.error();
  for (const bool minimised : {false, true}) {
    SCOPED_TRACE(minimised ? "minimised" : "drawing");
    const unsigned long window = start("300");
    ASSERT_NE(window, 0u) << "the demo never drew";
    if (minimised) {
      display_.setMinimised(window, true);
      // Destroyed before the demo has seen the minimise, its last frame would still be drawing.
      ASSERT_TRUE(display_.waitForStillPicture(window, 60)) << "minimised, the demo went on drawing";
    }
    ASSERT_TRUE(display_.destroyWindow(window));
    ASSERT_TRUE(demo_->waitForExit(60)) << "the demo outlived its window";
    const ProgramResult& r = demo_->result();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("X Error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the window was destroyed by another program"), std::string::npos) << r.err;
    if (minimised) {
      EXPECT_NE(r.out.find("passes"), std::string::npos) << "ended without the loop's teardown";
    }
  }
}

TEST_F(LiveRunTest, MinimisedItStillEndsAtItsSeconds) {
  ASSERT_TRUE(display_.ready()) << display_.error();
  const unsigned long window = start("3");
  ASSERT_NE(window, 0u) << "the demo never drew";
  display_.setMinimised(window, true);
  ASSERT_TRUE(demo_->waitForExit(60)) << "minimised, the demo forgot --seconds";
  const ProgramResult& r = demo_->result();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("passes"), std::string::npos) << r.out;
}
