// The whole demo on the offline clock: what the music's restart does to the line drawings,
// and the picture a screenshot and a jump reach, against a run that draws every frame.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_content.h"
#include "app/demo_runs.h"
#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/main_tracks.h"
#include "engine/music.h"
#include "engine/offline_clock.h"
#include "engine/seeking.h"
#include "engine/snapshot_store.h"
#include "engine/track_registry.h"
#include "gfx/back_buffer.h"
#include "smart/smart_drawing.h"
#include "support/data_folder.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

// The whole demo on the test's window, built as the program builds it, looping, with the
// embedded tracks or, when `tracksInMemory`, with tracks the test sets (see memory_tracks.h).
class WholeDemo {
 public:
  explicit WholeDemo(bool tracksInMemory = false) {
    const Vec2 window = demo.resolution;  // the test's window keeps its size
    resetDemoState();
    demo.resolution = window;
    crtSeed(1);
    openMusic(true, true);
    if (tracksInMemory) {
      useMemoryTracks();
    } else {
      createTrackDevice();
    }
  }
  ~WholeDemo() {
    content.reset();
    destroyFrameTargets();
    destroyTrackDevice();
    closeMusic();
  }
  // Builds the content, once the tracks it reads are set.
  Registries& build() {
    const MainTracks mainTracks = registerMainTracks();
    createFrameTargets();
    content = std::make_unique<DemoContent>(mainTracks);
    return content->registries;
  }

 private:
  std::unique_ptr<DemoContent> content;
};

class OfflineRunsTest : public GlTest {};

}  // namespace

// At the end of the music the clock steps back about 147 s, tick by tick, in one pass. The
// drawings updated on those steps scatter on none of them, and shimmer through the second
// play-through at the pace of the first.
TEST_F(OfflineRunsTest, TheRewindAtTheMusicsRestartScattersNothing) {
  WholeDemo whole;
  Registries& registries = whole.build();
  OfflineClock clock;
  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  hooks.renderFrame = [&] {
    stepFrameWithoutDrawing(registries, clock.nextFrameSeconds());
    clock.advance();
  };
  FrameLoop loop(clock, registries, hooks);

  // Scatters over the two seconds after row 120 (9.68 s) of the first play-through.
  const std::int64_t restartFrame = frameAtRow(120);
  auto scattersOverTwoSeconds = [&] {
    const std::int64_t before = scattersOfLiveDrawings();
    const std::int64_t end = clock.frames() + 120;
    while (clock.frames() < end) loop.clockWork();
    return scattersOfLiveDrawings() - before;
  };
  while (clock.frames() < restartFrame) loop.clockWork();
  const std::int64_t firstPlayThrough = scattersOverTwoSeconds();
  ASSERT_GT(firstPlayThrough, 100) << "the drawings shimmer";

  std::int64_t scattersInRewind = -1;
  while (loop.rewinds() == 0) {
    const std::int64_t before = scattersOfLiveDrawings();
    loop.clockWork();
    if (loop.rewinds() == 1) scattersInRewind = scattersOfLiveDrawings() - before;
  }
  EXPECT_GT(loop.rewindSteps(), 8000) << "the whole way back from 156.77 s to 9.68 s";
  EXPECT_EQ(scattersInRewind, 0);

  const std::int64_t secondPlayThrough = scattersOverTwoSeconds();
  // Each of the 18 drawings may begin its first interval after the jump up to two ticks
  // later than it stood in the first play-through: at most one scatter fewer each.
  EXPECT_LE(secondPlayThrough, firstPlayThrough);
  EXPECT_GE(secondPlayThrough, firstPlayThrough - 18);
}

// A secondary scene of −1 draws nothing into the second scene target, which keeps the last
// secondary picture a frame drew there, and the fade shows it half. Here Scene1 is the
// secondary scene until row 16 (1.3 s, its ring face on), long before the frame reached.
// A screenshot and the editor's jump forward must still show the picture of a run that
// draws every frame.
TEST_F(OfflineRunsTest, AJumpShowsTheLastSecondaryPictureAsAStraightRunDoes) {
  const std::int64_t shotFrame = 900;  // 15 s
  const int width = static_cast<int>(demo.resolution.x);
  const int height = static_cast<int>(demo.resolution.y);
  enum class Way { straight, screenshot, editorJump };
  auto pictureAtShot = [&](Way way) {
    WholeDemo whole(true);
    setMemoryTrack("TimeSpeed", {{0, 1, 0}});
    setMemoryTrack("primaryScene", {{0, 7, 0}});
    setMemoryTrack("secondaryScene", {{0, 0, 0}, {16, -1, 0}});
    setMemoryTrack("currentTransition", {{0, 2, 0}});
    setMemoryTrack("transtionMix", {{0, 0.5f, 0}});
    Registries& registries = whole.build();
    std::vector<std::uint8_t> picture;
    if (way == Way::screenshot) {
      const std::string file = DataFolder::forThisTest("vorlund-stepped").string() + ".png";
      runScreenshot(registries, static_cast<double>(shotFrame) / 60.0, file,
                    [&] { picture = readBackBufferUpright(width, height); });
      std::remove(file.c_str());
      return picture;
    }
    if (way == Way::editorJump) {
      MusicClock clock;
      FrameLoop::Hooks hooks = demoLoopHooks(registries);
      hooks.renderFrame = [&] { drawFrame(registries); };
      FrameLoop loop(clock, registries, hooks);
      SnapshotStore store;
      StraightRun run(registries, loop, store, nullptr,
                      [](std::int64_t frame) { setOfflineMusicPosition(static_cast<double>(frame) / 60.0); });
      seekNow(run, shotFrame);
      loop.clockWork();  // the frame at shotFrame, after its tick
      return readBackBufferUpright(width, height);
    }
    OfflineClock clock;
    FrameLoop::Hooks hooks = demoLoopHooks(registries);
    hooks.renderFrame = [&] {
      drawFrame(registries);
      if (clock.frames() == shotFrame) {
        picture = readBackBufferUpright(width, height);
        demo.input.done = true;
      }
      clock.advance();
    };
    FrameLoop loop(clock, registries, hooks);
    while (!demo.input.done) loop.clockWork();
    return picture;
  };

  const std::vector<std::uint8_t> straight = pictureAtShot(Way::straight);
  ASSERT_FALSE(straight.empty());
  // The ring, half faded over the squares: a picture, not a black frame.
  int lit = 0;
  for (std::size_t i = 0; i < straight.size(); i += 4) lit += straight[i] + straight[i + 1] + straight[i + 2] > 60;
  ASSERT_GT(lit, 40);
  EXPECT_TRUE(pictureAtShot(Way::screenshot) == straight) << "the screenshot differs from the straight run";
  EXPECT_TRUE(pictureAtShot(Way::editorJump) == straight) << "the editor's jump differs from the straight run";
}
