// The frame loop on a real stream: a short generated file whose end callback jumps back,
// played on SDL's silent real-time driver. The loop must rewind at the jump and go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "../audio/test_music.h"
#include "audio/audio_device.h"
#include "audio/music_stream.h"
#include "audio/pcm_format.h"
#include "core/demo_state.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "support/environment.h"
#include "support/scratch_folder.h"

namespace {

// Turns the stream's byte position into seconds at the stream's rate, so the loop's clock sees
// whatever the stream reports, including the jump back made by the end callback.
class StreamPosition : public PositionSource {
 public:
  explicit StreamPosition(MusicStream& s) : stream(s) {}
  double position() override { return bytesToSeconds(stream.position(), stream.rate()); }
  MusicStream& stream;
};

// Counts every update and, apart from those, the updates whose step is negative; a negative step
// is how a rewind shows up in the scene.
class CountingScene : public IScene {
 public:
  void keepState(StateArchive&) override {}
  void update() override {
    ++updates;
    if (demo.clock.deltaTime < 0) ++backwardSteps;
  }
  void render() override {}
  int updates = 0;
  int backwardSteps = 0;
};

}  // namespace

TEST(MusicClock, LoopRewindsWhenTheMusicJumpsBackAtItsEnd) {
  setEnvironment("SDL_AUDIODRIVER", "dummy");
  ScratchFolder dir;
  const std::string file = dir.file("short.ogg");
  ASSERT_TRUE(test_music::writeVorbis(file, 44100, test_music::sine(220.0, 0.5)));  // one second

  AudioError error = AudioError::None;
  auto device = AudioDevice::open(error);
  ASSERT_NE(device, nullptr);
  auto stream = MusicStream::open(*device, file, error);
  ASSERT_NE(stream, nullptr);
  int jumps = 0;
  // Each time the file ends, the stream moves back to 0.25 s, so the position drops by about 0.75
  // s and the loop has to step demoTime back to meet it.
  stream->setEndCallback([&jumps](MusicStream& s) {
    ++jumps;
    s.setPosition(secondsToBytes(0.25, s.rate()));
  });

  resetDemoState();
  CountingScene scene;
  Registries registries;
  registries.scenes = {&scene};
  StreamPosition clock(*stream);
  // With empty hooks nothing is rendered or analysed, so each pass only ticks or rewinds.
  FrameLoop loop(clock, registries, {});
  device->start();
  stream->play();

  const auto start = std::chrono::steady_clock::now();
  double latest = 0;
  // Runs for 1.4 s of wall time, which is past the file's end, so at least one jump happens;
  // latest keeps the position read after the last pass.
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1400)) {
    loop.clockWork();
    latest = clock.position();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // The stream is released before the device it was opened on.
  stream.reset();
  device.reset();

  EXPECT_GE(jumps, 1);
  // 0.75 s at 60 ticks a second is about 45 ticks, so 30 leaves room for timing jitter.
  EXPECT_GT(loop.rewindSteps(), 30) << "about 0.75 s of ticks stepped back";
  EXPECT_GT(scene.backwardSteps, 30);
  EXPECT_LT(latest, 1.0);
  // Allows one tick of lead, since demoTime moves in 1/60 s steps.
  EXPECT_LE(loop.previousDemoTime(), latest + 1.0 / 60.0) << "the clock follows the music after the jump";
  EXPECT_GT(demo.clock.tickCount, 0);
}

// A soundtrack that ends before row 120 has nowhere to restart at row 120: it starts over
// from its beginning, again and again, and says so once. The clock never stops.
TEST(MusicClock, AFileShorterThanTheRestartRowStartsOver) {
  setEnvironment("SDL_AUDIODRIVER", "dummy");
  ScratchFolder dir;
  const std::filesystem::path folder = dir.file("");
  std::filesystem::create_directories(folder / "Data");
  ASSERT_TRUE(test_music::writeVorbis((folder / "Data" / "Musik.ogg").string(), 22050, test_music::sine(220.0, 0.5)));
  const std::filesystem::path previous = std::filesystem::current_path();
  // Restored below, once the music is closed.
  std::filesystem::current_path(folder);  // the music is found in the working directory

  // Stderr is captured so the restart notice can be counted.
  testing::internal::CaptureStderr();
  openMusic(false, true);
  startMusic();
  std::vector<double> positions;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1600)) {
    positions.push_back(musicPosition());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  closeMusic();
  const std::string err = testing::internal::GetCapturedStderr();
  std::filesystem::current_path(previous);

  int restarts = 0;
  for (std::size_t i = 1; i < positions.size(); ++i) {
    // Only a reading lower than the one before counts as a restart, and it must drop from near the
    // end to near the beginning rather than to row 120.
    if (positions[i] >= positions[i - 1]) continue;
    ++restarts;
    EXPECT_GT(positions[i - 1], 0.4) << "reading " << i;
    EXPECT_LT(positions[i], 0.1) << "reading " << i;
  }
  EXPECT_GE(restarts, 2);
  // Counting each restart as 0.5 s of music played, the total must keep pace with the 1.6 s of
  // wall time.
  EXPECT_GT(positions.back() + restarts * 0.5, 1.3) << "the music ran on in time";
  // One line, however many restarts there were.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Data/Musik.ogg"), std::string::npos) << err;
  EXPECT_NE(err.find("restarts from its beginning"), std::string::npos) << err;
}
