// The probe that times frames before a capture leaves the capture's frames as they would
// be without it, byte for byte, and gives a time for every frame it was asked about.
#include "app/draw_cost_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/demo_content.h"
#include "app/demo_runs.h"
#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/main_tracks.h"
#include "engine/music.h"
#include "engine/offline_clock.h"
#include "engine/track_registry.h"
#include "gfx/back_buffer.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

// Every scene in 2.6 s, the fade and the slide between two of them, Scene7 revealing its
// points and Scene4 with its constraint: the probe's stand-in draws all of it, and each
// scene touches GL state of its own (point smoothing, sprites, line width, scissor).
void setScript() {
  setMemoryTrack("TimeSpeed", {{0, 1, 0}});
  setMemoryTrack("primaryScene", {{0, 5, 0}, {4, 0, 0}, {8, 1, 0}, {12, 3, 0}, {16, 4, 0}, {20, 2, 0}, {24, 6, 0},
                                  {28, 7, 0}});
  setMemoryTrack("secondaryScene", {{0, -1, 0}, {10, 3, 0}, {12, -1, 0}, {26, 7, 0}, {28, -1, 0}});
  setMemoryTrack("currentTransition", {{0, 0, 0}, {10, 2, 0}, {12, 0, 0}, {26, 1, 0}, {28, 0, 0}});
  setMemoryTrack("transtionMix", {{0, 0, 0}, {10, 0, 1}, {12, 1, 0}, {26, 0, 1}, {28, 1, 0}});
  setMemoryTrack("s7_currentPoint", {{0, 0, 0}, {24, 0, 1}, {28, 200, 0}});
  setMemoryTrack("s4_constraint", {{0, 1, 0}});
}

constexpr int scriptFrames = 32 * 60 * 8 / 93;  // 32 rows

// The demo built afresh as the program builds it, with the script's tracks.
class ScriptedDemo {
 public:
  ScriptedDemo() {
    const Vec2 window = demo.resolution;
    resetDemoState();
    demo.resolution = window;
    crtSeed(1);
    openMusic(true, false);
    useMemoryTracks();
    setScript();
    const MainTracks mainTracks = registerMainTracks();
    createFrameTargets();
    content_ = std::make_unique<DemoContent>(mainTracks);
  }
  ~ScriptedDemo() {
    content_.reset();
    destroyFrameTargets();
    destroyTrackDevice();
    closeMusic();
  }
  Registries& registries() { return content_->registries; }

 private:
  std::unique_ptr<DemoContent> content_;
};

// The frames a capture reads back, drawn from the first as the capture draws them.
class CapturedFrames {
 public:
  explicit CapturedFrames(Registries& registries) : registries_(registries) {
    FrameLoop::Hooks hooks = demoLoopHooks(registries_);
    hooks.renderFrame = [this] {
      drawFrame(registries_);
      frames.emplace_back();
      readBackBuffer(static_cast<int>(demo.resolution.x), static_cast<int>(demo.resolution.y), frames.back());
      clock_.advance();
    };
    loop_ = std::make_unique<FrameLoop>(clock_, registries_, hooks);
  }
  // Draws on until there are `count`.
  void drawUpTo(int count) {
    while (static_cast<int>(frames.size()) < count) loop_->clockWork();
  }
  std::vector<std::vector<std::uint8_t>> frames;

 private:
  Registries& registries_;
  OfflineClock clock_;
  std::unique_ptr<FrameLoop> loop_;
};

class DrawCostProbeTest : public GlTest {};

}  // namespace

// The probe runs here in the middle of the script, where the targets that are never
// cleared hold the trails of the frames before; the capture goes on after it.
TEST_F(DrawCostProbeTest, TheCapturesFramesAreThoseOfACaptureWithoutAProbe) {
  constexpr int probedAfter = 60;
  std::vector<std::vector<std::uint8_t>> plain;
  {
    ScriptedDemo whole;
    CapturedFrames capture(whole.registries());
    capture.drawUpTo(scriptFrames);
    plain = std::move(capture.frames);
  }

  ScriptedDemo whole;
  CapturedFrames capture(whole.registries());
  capture.drawUpTo(probedAfter);
  // A frame in every part of the script, and one past it.
  const std::vector<std::int64_t> frames = {10, 30, 50, 70, 85, 100, 110, 130, 140, 150, 160, 600};
  const DemoState shared = demo;
  const std::uint32_t generator = crtState();
  const double music = musicPosition();
  const std::vector<CostSample> samples = probeDrawCosts(whole.registries(), frames, {});
  ASSERT_EQ(samples.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(samples[i].frame, frames[i]);
    EXPECT_GT(samples[i].seconds, 0);
  }
  EXPECT_EQ(crtState(), generator);
  EXPECT_EQ(musicPosition(), music);
  EXPECT_EQ(demo.clock.tickCount, shared.clock.tickCount);
  EXPECT_EQ(demo.clock.demoTime, shared.clock.demoTime);
  EXPECT_EQ(demo.frame.primaryIndex, shared.frame.primaryIndex);
  EXPECT_EQ(demo.audio.bassIntegrated, shared.audio.bassIntegrated);

  capture.drawUpTo(scriptFrames);
  ASSERT_EQ(capture.frames.size(), plain.size());
  int differing = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (capture.frames[i] != plain[i]) {
      if (differing == 0) ADD_FAILURE() << "frame " << i << " differs";
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << plain.size() << " frames, the probe after frame " << probedAfter;
}

TEST_F(DrawCostProbeTest, StopsWhenAsked) {
  ScriptedDemo whole;
  int asked = 0;
  const std::vector<CostSample> samples =
      probeDrawCosts(whole.registries(), {10, 50, 90}, [&asked] { return ++asked > 1; });
  EXPECT_EQ(samples.size(), 1u);
}
