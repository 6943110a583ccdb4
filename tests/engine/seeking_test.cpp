// Jumps in time: the picture a jump reaches is, byte for byte, the one a straight run that
// draws every frame shows there, forwards and backwards, at the moments where the state
// turns (a transition starting or ending, a scene change, the secondary scene going away,
// Scene7's stretch, the music's restart), in both cuts and with content from a --data
// folder. And the jump's state machine, in slices, with a run of the test's own.
#include "engine/seeking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/demo_runs.h"
#include "assets/track_file.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/music.h"
#include "engine/snapshot_store.h"
#include "gfx/back_buffer.h"
#include "support/data_folder.h"
#include "support/gl_test.h"
#include "support/shader_edits.h"
#include "support/whole_demo.h"

namespace {

std::vector<std::uint8_t> backBuffer() {
  std::vector<std::uint8_t> pixels;
  readBackBuffer(static_cast<int>(demo.resolution.x), static_cast<int>(demo.resolution.y), pixels);
  return pixels;
}

// A frame loop as the editor has it, the music held still, and a straight run over it
// that keeps a full snapshot every two seconds.
struct JumpingDemo {
  explicit JumpingDemo(TrackCut cut) : whole(cut) {}
  WholeDemo whole;
  MusicClock clock;
  FrameLoop loop{clock, whole.registries(), demoLoopHooks(whole.registries())};
  SnapshotStore store;
  StraightRun run{whole.registries(), loop, store, nullptr,
                  [](std::int64_t frame) { setOfflineMusicPosition(static_cast<double>(frame) / 60.0); }};
};

struct Moment {
  const char* what;
  double seconds;
};

std::int64_t frameOf(double seconds) { return std::llround(seconds * 60.0); }
double secondsOfRow(double row) { return row * static_cast<double>(rowDuration); }

// Draws straight through every moment, keeping each one's picture, then jumps to each, in
// an order that goes back and forth, and compares.
void expectJumpsShowTheStraightPictures(TrackCut cut, std::vector<Moment> moments) {
  JumpingDemo d(cut);
  d.run.spacing.drawSecondsBetweenFull = 1e9;  // by frames only, the same on every machine
  d.run.spacing.framesBetweenFull = 120;
  std::map<std::int64_t, std::vector<std::uint8_t>> straight;
  std::int64_t last = 0;
  for (const Moment& moment : moments) last = std::max(last, frameOf(moment.seconds));
  while (d.run.frame() <= last) {
    const std::int64_t frame = d.run.frame();
    d.run.draw();
    for (const Moment& moment : moments) {
      if (frameOf(moment.seconds) == frame) straight[frame] = backBuffer();
    }
  }
  ASSERT_GT(d.store.fullCount(), 3u);
  // Every other moment from the end first, then the rest from the start: jumps both ways.
  std::vector<Moment> order;
  for (std::size_t i = moments.size(); i-- > 0;) {
    if (i % 2 == 1) order.push_back(moments[i]);
  }
  for (std::size_t i = 0; i < moments.size(); i += 2) order.push_back(moments[i]);
  for (const Moment& moment : order) {
    const std::int64_t frame = frameOf(moment.seconds);
    seekNow(d.run, frame);
    EXPECT_EQ(d.run.frame(), frame);
    d.run.draw();
    EXPECT_TRUE(backBuffer() == straight[frame]) << "the jump to " << moment.what << " (" << moment.seconds
                                                 << " s) shows another picture than the straight run";
  }
}

class SeekingTest : public GlTest {};

}  // namespace

TEST(FrameAtRow, IsTheFirstFrameTheTracksReadAsThatRow) {
  for (int row = 0; row < 2000; ++row) {
    const std::int64_t frame = frameAtRow(row);
    const double rowOfFrame = static_cast<double>(frame) / 60.0 / rowDuration;
    ASSERT_EQ(std::floor(rowOfFrame), row) << "frame " << frame;
    ASSERT_LT(static_cast<double>(frame - 1) / 60.0 / rowDuration, row) << "frame " << frame;
  }
}

TEST_F(SeekingTest, JumpsInTheOriginalCutShowTheStraightPictures) {
  expectJumpsShowTheStraightPictures(
      TrackCut::Original, {{"the intro", 2.0},
                           {"the robot and a text", 12.0},
                           {"the main part", 20.5},
                           {"the break, the robot leaving", secondsOfRow(1862)},
                           {"the cross-fade back", secondsOfRow(1906)},
                           {"after the music's restart at 156.77 s", 157.5}});
}

// The extended cut's changes, each jumped to just after it turns, and its own frames after
// the music's restart (the same music, other scenes).
TEST_F(SeekingTest, JumpsInTheExtendedCutShowTheStraightPictures) {
  expectJumpsShowTheStraightPictures(
      TrackCut::Extended, {{"the cut to Scene1 at the drop", secondsOfRow(96) + 0.05},
                           {"the slide to Scene2 starting", secondsOfRow(368) + 0.05},
                           {"the slide ended, no secondary scene", secondsOfRow(384) + 0.05},
                           {"the fade to Scene4 half way", secondsOfRow(608)},
                           {"the fade ended, no secondary scene", secondsOfRow(640) + 0.05},
                           {"the cut to Scene3", secondsOfRow(1152) + 0.05},
                           {"Scene7's stretch", secondsOfRow(1500)},
                           {"the slide to Scene8", secondsOfRow(1650)},
                           {"after the music's restart at 156.77 s", 157.5}});
}

// Content a demo maker changed: a faster TimeSpeed and a shader of their own.
TEST_F(SeekingTest, JumpsWithContentFromADataFolderShowTheStraightPictures) {
  DataFolder folder("vorlund-jump-data");
  folder.write("tracks/sync_TimeSpeed.track", encodeTrackFile({{0, 1.5f, 0}}));
  folder.write(translucentRingEdit.file, editedShaderText(translucentRingEdit));
  expectJumpsShowTheStraightPictures(TrackCut::Original, {{"the ring", 11.0}, {"later", 16.0}, {"early", 3.0}});
}

// Every scene shown alone: a snapshot put back and the same frames made again give the
// same state and the same picture. A field a scene left out of its keepState keeps its
// later value and shows here.
TEST_F(SeekingTest, EveryScenesStateComesBackFromASnapshot) {
  const std::int64_t snapshotAt = 150;
  const std::int64_t comparedAt = 230;
  for (TrackCut cut : {TrackCut::Original, TrackCut::Extended}) {
    for (int scene = 0; scene < 8; ++scene) {
      JumpingDemo d(cut);
      d.whole.registries().fixedScene = scene;
      chooseScenes(d.whole.registries());
      while (d.run.frame() < snapshotAt) d.run.draw();
      d.run.keepSnapshot(true);
      auto stateAndPicture = [&] {
        while (d.run.frame() < comparedAt) d.run.draw();
        DemoSnapshot now = takeSnapshot(d.run.scope(), comparedAt, false);
        std::vector<std::uint8_t> all;
        for (const SavedBytes& owner : now.owners) all.insert(all.end(), owner->begin(), owner->end());
        const std::vector<std::uint8_t> picture = backBuffer();
        all.insert(all.end(), picture.begin(), picture.end());
        return all;
      };
      const std::vector<std::uint8_t> straight = stateAndPicture();
      ASSERT_TRUE(d.run.restoreLatest(snapshotAt, true));
      ASSERT_EQ(d.run.frame(), snapshotAt);
      EXPECT_TRUE(stateAndPicture() == straight) << "Scene" << scene + 1 << " does not come back from a snapshot";
    }
  }
}

// The store: thinning keeps frame 0 and spreads what is left; an edited track drops the
// snapshots from the first row it changes on.
TEST(SnapshotStore, ThinsOutEvenlyAndFollowsTrackEdits) {
  auto snapshotOf = [](std::int64_t frame, std::size_t bytes) {
    DemoSnapshot snapshot;
    snapshot.frame = frame;
    snapshot.owners.push_back(std::make_shared<const std::vector<std::uint8_t>>(bytes, std::uint8_t(frame)));
    return snapshot;
  };
  SyncTrack track{"s3_bend", {{0, 0, 0}, {100, 1, 1}, {200, 0, 0}}};
  std::map<std::string, SyncTrack*> tracks{{track.name, &track}};
  SnapshotStore store(10 * 1000);
  store.followContent(tracks, -1, 64, 48);  // the content the snapshots are of
  for (std::int64_t frame = 0; frame <= 1900; frame += 100) store.add(snapshotOf(frame, 1000));
  EXPECT_LE(store.bytes(), 10u * 1000 + 10 * 64);
  ASSERT_TRUE(store.has(0, false));
  ASSERT_TRUE(store.has(1900, false));
  std::int64_t widest = 0;
  std::int64_t previous = 0;
  for (const auto& [frame, snapshot] : store.snapshots()) {
    widest = std::max(widest, frame - previous);
    previous = frame;
  }
  EXPECT_LE(widest, 400) << "the snapshots left bunch up";

  const std::size_t before = store.count();
  store.followContent(tracks, -1, 64, 48);
  EXPECT_EQ(store.count(), before) << "nothing changed";
  track.keys[2].value = 0.5f;  // changes the values from row 100 (the key before) on
  store.followContent(tracks, -1, 64, 48);
  const std::int64_t changedFrom = frameAtRow(100);
  for (const auto& [frame, snapshot] : store.snapshots()) EXPECT_LT(frame, changedFrom);
  EXPECT_TRUE(store.has(0, false));
  store.followContent(tracks, 2, 64, 48);  // a scene shown alone
  EXPECT_EQ(store.count(), 1u) << "frame 0, the demo as built, serves every scene";
  store.followContent(tracks, 2, 96, 54);
  EXPECT_EQ(store.count(), 0u);
}

TEST(FirstRowChanged, IsTheRowOfTheKeyBeforeTheFirstDifference) {
  const std::vector<SyncKey> keys{{0, 0, 0}, {32, 1, 1}, {64, 2, 0}};
  EXPECT_EQ(firstRowChanged(keys, keys), -1);
  EXPECT_EQ(firstRowChanged(keys, {{0, 0, 0}, {32, 1, 1}, {64, 3, 0}}), 32);
  EXPECT_EQ(firstRowChanged(keys, {{0, 0, 0}, {32, 1, 1}}), 32);
  EXPECT_EQ(firstRowChanged(keys, {{0, 5, 0}, {32, 1, 1}, {64, 2, 0}}), 0);
  EXPECT_EQ(firstRowChanged(keys, {{0, 0, 0}, {32, 1, 1}, {64, 2, 0}, {80, 1, 0}}), 64);
}

namespace {

// A run of the test's own: frames are counters, snapshots a list; it records what a jump
// asks of it.
class CountingRun final : public FrameRun {
 public:
  std::int64_t frame() const override { return frame_; }
  void draw() override {
    ++frame_;
    ++drawn;
  }
  void step() override {
    ++frame_;
    ++stepped;
  }
  void keepSnapshot(bool full) override { snapshots.push_back({frame_, full}); }
  bool restoreLatest(std::int64_t frame, bool full) override {
    const std::int64_t at = latestSnapshot(frame, full);
    if (at < 0) return false;
    frame_ = at;
    restoredFull.push_back(full);
    return true;
  }
  std::int64_t latestSnapshot(std::int64_t frame, bool full) const override {
    std::int64_t best = -1;
    for (const auto& [at, isFull] : snapshots) {
      if (at <= frame && (isFull || !full)) best = std::max(best, at);
    }
    return best;
  }
  std::vector<std::pair<std::int64_t, bool>> snapshots{{0, true}, {100, true}, {160, false}};
  std::vector<bool> restoredFull;
  std::int64_t frame_ = 40;
  int drawn = 0;
  int stepped = 0;
};

}  // namespace

TEST(Seek, ShowsAnApproximatePictureThenTheExactOneInSlices) {
  CountingRun run;
  Seek seek(run, 170);
  seek.work(0);  // one frame a call
  EXPECT_EQ(seek.phase(), Seek::Phase::approaching);
  EXPECT_EQ(run.restoredFull, std::vector<bool>{false}) << "from the nearest snapshot of any kind";
  while (!seek.approximateReady()) seek.work(0);
  EXPECT_EQ(run.stepped, 10) << "stepped from 160 to 170 without drawing";
  EXPECT_EQ(run.drawn, 1) << "and the frame at 170 drawn";
  EXPECT_TRUE(seek.takeNewPicture());
  EXPECT_FALSE(seek.takeNewPicture());
  EXPECT_EQ(seek.phase(), Seek::Phase::settling);
  EXPECT_EQ(run.frame(), 100) << "the exact pass starts at the latest full snapshot";
  int calls = 0;
  double progress = seek.progress();
  while (!seek.finished()) {
    seek.work(0);
    ++calls;
    EXPECT_GE(seek.progress(), progress);
    progress = seek.progress();
  }
  EXPECT_EQ(seek.phase(), Seek::Phase::done);
  EXPECT_EQ(run.frame(), 170);
  EXPECT_EQ(run.drawn, 1 + 70) << "every frame from 100 to 169 drawn";
  EXPECT_GE(calls, 70) << "in slices";
  EXPECT_EQ(run.snapshots.back(), std::make_pair(std::int64_t{170}, true)) << "the next jump here starts at once";
}

TEST(Seek, GoesStraightToTheExactPictureNearAFullSnapshot) {
  CountingRun run;
  Seek seek(run, 103);
  while (!seek.finished()) seek.work(1.0);
  EXPECT_EQ(run.stepped, 0);
  EXPECT_EQ(run.drawn, 3);
  EXPECT_FALSE(seek.approximateReady());
}

TEST(Seek, CancelledStaysWhereTheExactPassGotTo) {
  CountingRun run;
  Seek seek(run, 170);
  while (!seek.approximateReady()) seek.work(0);
  for (int i = 0; i < 20; ++i) seek.work(0);
  seek.cancel();
  EXPECT_EQ(seek.phase(), Seek::Phase::cancelled);
  EXPECT_EQ(run.frame(), 120);
  seek.work(1.0);
  EXPECT_EQ(run.frame(), 120) << "a cancelled jump does nothing more";

  CountingRun early;
  Seek approaching(early, 170);
  approaching.work(0);
  approaching.cancel();
  EXPECT_EQ(early.frame(), 100) << "steps without drawing leave no straight state: back to the full snapshot";
}

// A drag on the ruler moves the target every frame: a jump still stepping towards its
// approximate picture goes on from where it stands when nothing nearer lies ahead; one
// that would go back, pass a nearer snapshot, or is already settling starts again.
TEST(Seek, ARetargetedJumpGoesOnFromWhereItStands) {
  CountingRun run;
  Seek seek(run, 120);
  seek.work(0);
  ASSERT_EQ(run.frame(), 101) << "from the full snapshot at 100, one step";
  EXPECT_TRUE(seek.retarget(140));
  while (!seek.approximateReady()) seek.work(0);
  EXPECT_EQ(run.restoredFull, (std::vector<bool>{false, true})) << "none put back again before the exact pass";
  EXPECT_EQ(run.stepped, 40);
  EXPECT_EQ(seek.target(), 140);
  EXPECT_FALSE(seek.retarget(150)) << "settling: the exact pass starts from its snapshot";
  while (!seek.finished()) seek.work(1.0);
  EXPECT_EQ(run.frame(), 140);

  const struct {
    std::int64_t to;
    bool goesOn;
  } cases[] = {{101, true}, {159, true}, {100, false}, {165, false}};
  for (const auto& c : cases) {
    CountingRun fresh;
    Seek moving(fresh, 120);
    moving.work(0);
    EXPECT_EQ(moving.retarget(c.to), c.goesOn) << "to " << c.to;
  }
}

// A straight run drawing towards snapshots of the simulation that a jump's steps left ahead
// of it: over the cap, the full ones it has just made stay, or the exact pictures behind
// them would be far away.
TEST(SnapshotStore, KeepsTheLastFullSnapshotWhenThinning) {
  SnapshotStore store(30 * 1000);
  auto snapshotOf = [](std::int64_t frame, bool full, double drawSeconds) {
    DemoSnapshot snapshot;
    snapshot.frame = frame;
    snapshot.drawSeconds = drawSeconds;
    snapshot.owners.push_back(std::make_shared<const std::vector<std::uint8_t>>(1000, std::uint8_t(frame)));
    if (full) snapshot.surfaces.push_back(std::make_shared<const std::vector<std::uint8_t>>(1000, std::uint8_t(frame)));
    return snapshot;
  };
  for (std::int64_t frame = 0; frame <= 2000; frame += 20) store.add(snapshotOf(frame, frame == 0, 0));
  for (std::int64_t frame = 5; frame <= 905; frame += 60) {
    store.add(snapshotOf(frame, true, static_cast<double>(frame) / 60.0));
    EXPECT_TRUE(store.has(frame, true)) << "the full snapshot just made at " << frame << " was thinned out";
  }
}
