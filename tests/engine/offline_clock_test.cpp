// The offline clock over music that ends early: past the end the music goes on from its
// restart (the beginning of a file shorter than row 120), and the frame loop must follow
// every wrap and keep drawing frames, however the wrapped positions fall between ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "../audio/test_music.h"
#include "core/demo_state.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "engine/offline_clock.h"
#include "support/data_folder.h"

namespace {

class StillScene : public IScene {
 public:
  void keepState(StateArchive&) override {}
  void update() override { ++updates; }
  void render() override {}
  int updates = 0;
};

}  // namespace

TEST(OfflineClock, RunsOnPastTheEndOfShortMusic) {
  const struct {
    double seconds;
    long rate;
  } files[] = {{1.0, 44100}, {2.5, 44100}, {5.0, 44100}, {1.3, 22050},
               // Longer than row 120 (9.68 s): each wrap goes back to row 120, not to 0.
               {12.0, 44100}};
  for (const auto& file : files) {
    SCOPED_TRACE(std::to_string(file.seconds) + " s at " + std::to_string(file.rate) + " Hz");
    DataFolder folder("vorlund-short-music");
    ASSERT_TRUE(test_music::writeVorbis((folder.path() / "Musik.ogg").string(),
                                        std::lround(file.seconds * static_cast<double>(file.rate)),
                                        test_music::sine(110.0, 0.5, static_cast<double>(file.rate)), 2, file.rate));
    testing::internal::CaptureStderr();
    openMusic(true, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("restarts from its beginning") != std::string::npos, file.seconds < 9.68) << err;

    resetDemoState();
    StillScene scene;
    Registries registries;
    registries.scenes = {&scene};
    OfflineClock clock;
    FrameLoop::Hooks hooks;
    hooks.renderFrame = [&clock] { clock.advance(); };
    hooks.afterTick = [] { analyseSpectrum(); };
    FrameLoop loop(clock, registries, hooks);

    // Three and a half play-throughs; a pass that neither ticks nor draws would repeat for ever.
    const std::int64_t frames = std::llround(3.5 * file.seconds * 60.0);
    std::int64_t passes = 0;
    while (clock.frames() < frames && passes < 10 * frames) {
      loop.clockWork();
      ++passes;
    }
    ASSERT_EQ(clock.frames(), frames) << "the clock stood still at " << musicPosition() << " s after " << passes
                                      << " passes, tick " << demo.clock.tickCount;

    // One rewind for each time the music went back.
    int wraps = 0;
    for (std::int64_t frame = 1; frame <= frames; ++frame) {
      wraps += offlineMusicPositionAt(static_cast<double>(frame) / 60.0) <
               offlineMusicPositionAt(static_cast<double>(frame - 1) / 60.0);
    }
    EXPECT_GE(wraps, 3);
    EXPECT_EQ(loop.rewinds(), wraps);
    // The clock follows the music after the last wrap.
    loop.clockWork();
    EXPECT_LT(musicPosition(), file.seconds);
    EXPECT_NEAR(demo.clock.tickCount / 60.0, musicPosition(), 2.0 / 60.0);
    EXPECT_GT(scene.updates, 0);
    closeMusic();
  }
}
