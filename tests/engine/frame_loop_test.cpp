#include "engine/frame_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "core/demo_state.h"

namespace {

class ScriptedPosition : public PositionSource {
 public:
  double now = 0;
  double position() override { return now; }
};

class RecordingScene : public IScene {
 public:
  std::vector<float> deltas;
  void update() override { deltas.push_back(demo.clock.deltaTime); }
  void render() override {}
};

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDemoState();
    registries.scenes = {&scene0, &scene1};
    hooks.renderFrame = [this] { ++frames; };
    hooks.afterTick = [this] { ++analyses; };
    hooks.timeSpeedNow = [this] { ++timeSpeedReads; return 1.0f; };
  }

  FrameLoop makeLoop() { return FrameLoop(clock, registries, hooks); }

  ScriptedPosition clock;
  RecordingScene scene0, scene1;
  Registries registries;
  FrameLoop::Hooks hooks;
  int frames = 0;
  int analyses = 0;
  int timeSpeedReads = 0;
};

constexpr float floorStep = 0.000001f;

}  // namespace

TEST_F(FrameLoopTest, FirstTicksUpdateSceneZeroTwiceAndRenderWhenCaughtUp) {
  FrameLoop loop = makeLoop();
  loop.clockWork();  // music at 0: not past the first tick time, but caught up
  EXPECT_EQ(demo.clock.tickCount, 0);
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(scene0.deltas.empty());

  clock.now = 0.001;
  loop.clockWork();  // past tick 0: it runs at demoTime 0 with the floor step
  EXPECT_EQ(demo.clock.tickCount, 1);
  EXPECT_EQ(demo.clock.demoTime, 0.0f);
  ASSERT_EQ(scene0.deltas.size(), 2u) << "primary and secondary are both scene 0";
  EXPECT_EQ(scene0.deltas[0], floorStep);
  EXPECT_TRUE(scene1.deltas.empty());
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(analyses, 1);
  EXPECT_EQ(timeSpeedReads, 1);

  clock.now = 0.02;
  loop.clockWork();  // tick 1 at 1/60; 0.02 > 2/60 is false, so it renders
  EXPECT_EQ(demo.clock.tickCount, 2);
  EXPECT_FLOAT_EQ(demo.clock.deltaTime, 1.0f / 60.0f);
  EXPECT_EQ(frames, 3);

  loop.clockWork();  // no new tick due: renders again without a tick
  EXPECT_EQ(demo.clock.tickCount, 2);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(analyses, 2) << "the spectrum is analysed once per tick";
}

TEST_F(FrameLoopTest, LateStartCatchesUpOneTickPerPassWithoutRendering) {
  clock.now = 1.0;
  FrameLoop loop = makeLoop();
  for (int pass = 1; pass < 60; ++pass) {
    loop.clockWork();
    EXPECT_EQ(demo.clock.tickCount, pass);
    EXPECT_EQ(frames, 0) << "pass " << pass;
  }
  loop.clockWork();  // tick 59 makes tickCount 60: 1.0 > 60/60 is false
  EXPECT_EQ(demo.clock.tickCount, 60);
  EXPECT_EQ(frames, 1);
}

TEST_F(FrameLoopTest, SecondaryMinusOneUpdatesOnlyThePrimary) {
  demo.frame.primaryIndex = 1;
  demo.frame.secondaryIndex = -1;
  clock.now = 0.5;
  FrameLoop loop = makeLoop();
  loop.clockWork();
  EXPECT_TRUE(scene0.deltas.empty());
  EXPECT_EQ(scene1.deltas.size(), 1u);
}

TEST_F(FrameLoopTest, EndOfMusicJumpRewindsTickByTickInOnePass) {
  FrameLoop loop = makeLoop();
  const double end = 156.774;
  for (int pass = 0; pass < 20000 && demo.clock.tickCount < static_cast<int>(end * 60); ++pass) {
    clock.now = (demo.clock.tickCount + 0.5) / 60.0;
    loop.clockWork();
  }
  const int ticksBefore = demo.clock.tickCount;
  const int framesBefore = frames;
  const int analysesBefore = analyses;
  const int readsBefore = timeSpeedReads;
  scene0.deltas.clear();

  const double restart = static_cast<double>(rowDuration * 120.0f);  // 9.6774187 s
  clock.now = restart;
  loop.clockWork();

  EXPECT_EQ(frames, framesBefore) << "no frame during a rewind";
  EXPECT_EQ(analyses, analysesBefore);
  EXPECT_EQ(timeSpeedReads, readsBefore) << "TimeSpeed is not read while rewinding";
  EXPECT_LE(loop.previousDemoTime(), clock.now);
  EXPECT_NEAR(demo.clock.demoTime, loop.previousDemoTime() - 1.0f / 60.0f, 1e-4);
  EXPECT_GT(demo.clock.demoTime, clock.now - 2.0 / 60.0);
  EXPECT_LT(demo.clock.demoTime, clock.now);
  EXPECT_EQ(demo.clock.tickCount, static_cast<int>(std::lround(demo.clock.demoTime * 60.0f)) - 1);
  ASSERT_GT(scene0.deltas.size(), 2u * 8000);
  EXPECT_NEAR(scene0.deltas[0], 1.0f / 60.0f, 1e-5) << "the first step moves to the next tick's time";
  EXPECT_NEAR(scene0.deltas[2], -1.0f / 60.0f, 1e-5);
  EXPECT_NEAR(scene0.deltas.back(), -1.0f / 60.0f, 1e-5);
  EXPECT_LT(demo.clock.tickCount, ticksBefore);

  // The next forward pass moves demoTime down once more and reports the floor step.
  loop.clockWork();
  EXPECT_EQ(demo.clock.deltaTime, floorStep);
}

TEST_F(FrameLoopTest, RewindNeverTakesTickCountBelowZero) {
  FrameLoop loop = makeLoop();
  for (int pass = 0; pass < 30; ++pass) {
    clock.now = (demo.clock.tickCount + 0.5) / 60.0;
    loop.clockWork();
  }
  clock.now = 0.0;
  loop.clockWork();
  EXPECT_EQ(demo.clock.tickCount, 0);
  EXPECT_EQ(demo.clock.demoTime, 0.0f);
  EXPECT_LE(loop.previousDemoTime(), 0.0f);
  EXPECT_EQ(demo.clock.deltaTime, floorStep) << "a step that does not move reports the floor";
}

TEST_F(FrameLoopTest, EscapeEndsTheLoopAfterThePassOtherKeysStaySet) {
  FrameLoop loop = makeLoop();
  demo.input.keys['A'] = true;
  demo.input.keyPressed = true;
  loop.clockWork();
  EXPECT_FALSE(demo.input.done);
  EXPECT_FALSE(demo.input.keyPressed);
  EXPECT_TRUE(demo.input.keys['A']);

  demo.input.keys[27] = true;
  demo.input.keyPressed = true;
  clock.now = 0.5;
  loop.clockWork();
  EXPECT_TRUE(demo.input.done);
  EXPECT_FALSE(demo.input.keys[27]);
  EXPECT_EQ(demo.clock.tickCount, 1) << "the rest of the pass still runs";
}

// A tick's time, tickCount / 60, rounds one way as a double and maybe the other way as a
// float. A clock standing between the two roundings (as an offline clock does after the
// music's wrap, and stays until a frame is drawn) must still see a tick or a frame in
// every pass, or an offline run never ends.
TEST_F(FrameLoopTest, EveryPassTicksOrRendersWhereverTheMusicStands) {
  int between = 0;  // positions that lie strictly between the two roundings
  for (int tick = 1; tick <= 12000; ++tick) {
    const double asDouble = tick / 60.0;
    const double asFloat = static_cast<float>(asDouble);
    if (asFloat != asDouble) ++between;
    const double inf = std::numeric_limits<double>::infinity();
    for (const double position : {std::nextafter(asDouble, -inf), asDouble, std::nextafter(asDouble, inf),
                                  std::nextafter(asFloat, -inf), asFloat, std::nextafter(asFloat, inf)}) {
      resetDemoState();
      demo.clock.tickCount = tick;
      demo.clock.demoTime = static_cast<float>((tick - 1) / 60.0);
      clock.now = position;
      FrameLoop loop = makeLoop();
      loop.clockWork();
      ASSERT_GT(loop.ticksRun() + loop.framesRendered(), 0)
          << "tick " << tick << ", music at " << std::setprecision(17) << position;
      // A tick is due exactly when the music has passed the tick's time.
      EXPECT_EQ(loop.ticksRun(), position > asDouble ? 1 : 0) << "tick " << tick << " at " << position;
    }
  }
  EXPECT_GT(between, 1000) << "the table covers the positions that stood still";
}

namespace {

// A machine where time passes only as the work takes it: the music plays on while a
// tick or a frame is being made, by what each costs.
class TimedWork : public PositionSource, public IScene {
 public:
  double wall = 0;        // seconds since the loop began
  double musicLead = 0;   // the music is this far ahead of the wall clock
  double tickCost = 0;    // seconds per scene update
  double frameCost = 0;   // seconds per frame
  std::vector<float> deltas;
  std::vector<double> frameEnds;
  std::string log;        // 't' per tick, 'f' per frame, in order

  double position() override { return wall + musicLead; }
  void update() override {
    wall += tickCost;
    deltas.push_back(demo.clock.deltaTime);
    log += 't';
  }
  void render() override {}
  void frame() {
    wall += frameCost;
    frameEnds.push_back(wall);
    log += 'f';
  }
};

class SlowMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDemoState();
    demo.frame.secondaryIndex = -1;  // one update per tick
    registries.scenes = {&machine};
  }

  FrameLoop makeLoop(bool live) {
    FrameLoop::Hooks hooks;
    hooks.renderFrame = [this] { machine.frame(); };
    if (live) hooks.wallSeconds = [this] { return machine.wall; };
    return FrameLoop(machine, registries, hooks);
  }

  TimedWork machine;
  Registries registries;
};

}  // namespace

// A tick that costs more than the music advances never lets the clock catch up. The
// picture still moves, a frame after each 100 ms of ticks, and no tick is skipped.
TEST_F(SlowMachineTest, TicksThatNeverCatchUpStillLetAFrameThroughEveryHundredMilliseconds) {
  machine.musicLead = 0.05;  // already behind
  machine.tickCost = 0.020;  // 1.2 times a tick's 1/60 s
  machine.frameCost = 0.030;
  FrameLoop loop = makeLoop(true);
  for (int pass = 0; pass < 600; ++pass) loop.clockWork();

  EXPECT_EQ(demo.clock.tickCount, 600) << "one tick a pass, all of them";
  for (size_t i = 1; i < machine.deltas.size(); ++i) ASSERT_NEAR(machine.deltas[i], 1.0f / 60.0f, 1e-5f) << i;
  EXPECT_GT(machine.position(), demo.clock.tickCount / 60.0) << "the music stays ahead: still behind";
  ASSERT_GE(machine.frameEnds.size(), 20u);
  double previous = 0;
  for (const double end : machine.frameEnds) {
    const double gap = end - previous;
    // 100 ms of ticks, then the tick that crossed it and the frame itself.
    EXPECT_GE(gap, FrameLoop::longestTickingBetweenFrames + machine.frameCost - 1e-9);
    EXPECT_LE(gap, FrameLoop::longestTickingBetweenFrames + machine.tickCost + machine.frameCost + 1e-9);
    previous = end;
  }
}

// Offline runs give no wall clock: behind, they draw nothing until caught up, as before.
TEST_F(SlowMachineTest, WithoutAWallClockTheLoopDrawsOnlyOnceCaughtUp) {
  machine.musicLead = 0.05;
  machine.tickCost = 0.020;
  machine.frameCost = 0.030;
  FrameLoop loop = makeLoop(false);
  for (int pass = 0; pass < 600; ++pass) loop.clockWork();
  EXPECT_EQ(demo.clock.tickCount, 600);
  EXPECT_TRUE(machine.frameEnds.empty());
}

// Where the ticks keep up, the order of ticks and frames is the one the loop always had:
// a late start catching up, a steady run, and a slow frame the ticks then make up for.
TEST_F(SlowMachineTest, AMachineThatKeepsUpRunsTheSameTicksAndFramesInTheSameOrder) {
  const struct {
    const char* name;
    double musicLead, tickCost, frameCost;
  } cases[] = {
      {"late start", 1.0, 0.001, 0.004},
      {"steady", 0.0, 0.002, 0.005},
      {"slow frames", 0.0, 0.001, 0.090},
  };
  for (const auto& c : cases) {
    std::string logs[2];
    for (const bool live : {false, true}) {
      SetUp();
      machine = TimedWork{};
      machine.musicLead = c.musicLead;
      machine.tickCost = c.tickCost;
      machine.frameCost = c.frameCost;
      FrameLoop loop = makeLoop(live);
      for (int pass = 0; pass < 2000; ++pass) loop.clockWork();
      logs[live] = machine.log;
    }
    EXPECT_EQ(logs[1], logs[0]) << c.name;
    EXPECT_NE(logs[0].find('f'), std::string::npos) << c.name;
  }
}
