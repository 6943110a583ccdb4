// The editor's jumps on the test's window: the picture a jump ends on is that of a straight
// run, though the straight run drew onto a stand-in for the window, and the background run
// of a paused demo gives the live demo back as it was.
#include "editor/editor_jumps.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/demo_runs.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/music.h"
#include "engine/seeking.h"
#include "gfx/back_buffer.h"
#include "support/gl_test.h"
#include "support/whole_demo.h"

namespace {

std::vector<std::uint8_t> backBuffer() {
  std::vector<std::uint8_t> pixels;
  readBackBuffer(static_cast<int>(demo.resolution.x), static_cast<int>(demo.resolution.y), pixels);
  return pixels;
}

FrameLoop::Hooks drawing(Registries& registries) {
  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  hooks.renderFrame = [&registries] { drawFrame(registries); };
  return hooks;
}

class EditorJumpsTest : public GlTest {};

}  // namespace

TEST_F(EditorJumpsTest, AJumpEndsOnTheStraightRunsPictureAndTheBackgroundGivesTheLiveDemoBack) {
  const std::int64_t target = 700;  // the robot and its first text
  std::vector<std::uint8_t> straight;
  {
    WholeDemo whole;
    MusicClock clock;
    FrameLoop loop(clock, whole.registries(), drawing(whole.registries()));
    SnapshotStore store;
    StraightRun run(whole.registries(), loop, store, nullptr,
                    [](std::int64_t frame) { setOfflineMusicPosition(static_cast<double>(frame) / 60.0); }, false);
    while (run.frame() <= target) run.draw();
    straight = backBuffer();
  }

  WholeDemo whole;
  MusicClock clock;
  FrameLoop loop(clock, whole.registries(), drawing(whole.registries()));
  EditorJumps jumps(whole.registries());
  EXPECT_FALSE(jumps.pass(loop, false));
  for (int i = 0; i < 30; ++i) loop.clockWork();  // the demo plays a little, live
  jumps.jump(target);
  int passes = 0;
  bool approximateSeen = false;
  while (jumps.pass(loop, false)) {
    ++passes;
    approximateSeen = approximateSeen || (jumps.seek() != nullptr && jumps.seek()->approximateReady());
  }
  EXPECT_GT(passes, 3) << "the jump works in slices";
  EXPECT_TRUE(approximateSeen);
  loop.clockWork();  // the frame at the target, after its tick, as the live loop draws it
  EXPECT_TRUE(backBuffer() == straight) << "the jump ends on another picture than the straight run's";

  // Paused: the background run takes the scenes and gives them back as they were.
  const DemoSnapshot before = takeSnapshot({whole.registries(), loop, nullptr}, 0, false);
  const std::size_t snapshots = jumps.store().count();
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(jumps.pass(loop, true));
  EXPECT_GT(jumps.backgroundFrames(), 20);
  EXPECT_GT(jumps.store().count(), snapshots) << "the background run keeps snapshots";
  EXPECT_FALSE(jumps.pass(loop, false)) << "playing again";
  const DemoSnapshot after = takeSnapshot({whole.registries(), loop, nullptr}, 0, false);
  ASSERT_EQ(before.owners.size(), after.owners.size());
  for (std::size_t i = 0; i < before.owners.size(); ++i) {
    EXPECT_TRUE(*before.owners[i] == *after.owners[i]) << "state " << i << " is not as the live demo left it";
  }
}

// Paused, the background run first steps the simulation over the music, which is quick, so
// that a far jump's approximate picture comes within its first slices; only then does it
// draw for the exact pictures.
TEST_F(EditorJumpsTest, TheBackgroundStepsAheadFirstSoThatAFarJumpShowsAPictureAtOnce) {
  WholeDemo whole;
  MusicClock clock;
  FrameLoop loop(clock, whole.registries(), drawing(whole.registries()));
  EditorJumps jumps(whole.registries());
  EXPECT_FALSE(jumps.pass(loop, false));
  const std::int64_t far = static_cast<std::int64_t>(musicLength() * 60.0) - 600;
  for (int i = 0; i < 2000 && jumps.store().latestAtOrBefore(far, false)->frame < far - 60; ++i) {
    ASSERT_TRUE(jumps.pass(loop, true));
  }
  const DemoSnapshot* full = jumps.store().latestAtOrBefore(far, true);
  EXPECT_EQ(full->frame, 0) << "nothing drawn while stepping";
  jumps.jump(far);
  // Snapshots of the simulation lie at most 0.15 s of ticks apart, slices are 0.05 s: a few
  // slices, where stepping from frame 0 takes a hundred.
  int passes = 0;
  while (jumps.pass(loop, true) && !jumps.seek()->approximateReady()) ++passes;
  ASSERT_NE(jumps.seek(), nullptr);
  EXPECT_LE(passes, 6) << "stepped from a snapshot near the target";
}
