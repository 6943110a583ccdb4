// --capture end to end: ffmpeg's file holds exactly the frames and the music of the span,
// upright and in step; the errors a viewer can meet are reported as they should be.
#include <gtest/gtest.h>

#include <signal.h>
#include <stb_image.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../audio/test_music.h"
#include "audio/offline_music.h"
#include "audio/pcm_format.h"
#include "capture/ffmpeg_command.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

constexpr double toolTimeout = 60;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// key=value lines of ffprobe about one stream of the file.
std::map<std::string, std::string> probeStream(const std::string& file, const std::string& stream,
                                               const std::string& entries, bool countFrames = false) {
  std::vector<std::string> command = {"ffprobe", "-v", "error", "-select_streams", stream};
  if (countFrames) command.push_back("-count_frames");
  command.insert(command.end(), {"-show_entries", "stream=" + entries, "-of", "default=noprint_wrappers=1", file});
  std::string out;
  runTool(command, {}, toolTimeout, &out);
  std::map<std::string, std::string> values;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// Mean absolute difference per channel of two RGB pictures of the same size.
double meanDifference(const std::string& fileA, const std::string& fileB) {
  int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
  unsigned char* a = stbi_load(fileA.c_str(), &wa, &ha, &n, 3);
  unsigned char* b = stbi_load(fileB.c_str(), &wb, &hb, &n, 3);
  double result = 1e9;
  if (a != nullptr && b != nullptr && wa == wb && ha == hb) {
    double sum = 0;
    for (int i = 0; i < wa * ha * 3; ++i) sum += std::abs(int(a[i]) - int(b[i]));
    result = sum / (wa * ha * 3);
  }
  stbi_image_free(a);
  stbi_image_free(b);
  return result;
}

// The video's soundtrack decoded to mono 16-bit samples at 44100 Hz.
std::vector<double> soundtrack(const std::string& file) {
  std::string out;
  runTool({"ffmpeg", "-v", "error", "-i", file, "-map", "0:a:0", "-f", "s16le", "-ac", "1", "-ar", "44100", "-"}, {},
          toolTimeout, &out);
  std::vector<double> samples(out.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(out[2 * i]) |
                                           (static_cast<unsigned char>(out[2 * i + 1]) << 8));
  }
  return samples;
}

// The music the demo plays, mono, over [from, to) seconds.
std::vector<double> musicSpan(double from, double to) {
  AudioError error = AudioError::None;
  auto music = OfflineMusic::open("Data/Musik.ogg", error);  // tests run in the build folder
  if (!music) return {};
  const std::vector<float> stereo = music->readFloat(secondsToBytes(from, music->rate()), secondsToBytes(to, music->rate()));
  std::vector<double> mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i] + stereo[2 * i + 1];
  return mono;
}

// Normalised correlation of a and b shifted by `lag` samples, over b's length.
double correlation(const std::vector<double>& a, const std::vector<double>& b, int lag) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const long j = static_cast<long>(i) + lag;
    const double x = (j >= 0 && j < static_cast<long>(a.size())) ? a[j] : 0.0;
    ab += x * b[i];
    aa += x * x;
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb + 1e-12);
}

}  // namespace

TEST(Capture, SpanHasItsFramesAndItsMusicUpright) {
  const struct {
    std::string from, to;
    int frames;
  } spans[] = {
      {"0", "2", 120},
      // Starts mid-demo: the frames before are rendered first, so the picture is the
      // screenshot's (the scene's state, the overlay) and not that of a fresh start.
      {"1.5", "2.5", 60},
  };
  for (const auto& span : spans) {
    SCOPED_TRACE("--from " + span.from + " --to " + span.to);
    ScratchFolder folder;
    const std::string video = folder.file("capture.mp4");
    const std::string shot = folder.file("shot.png");
    const std::string first = folder.file("first.png");
    const ProgramResult r =
        runVorlund({"--window", "160x90", "--from", span.from, "--to", span.to, "--capture", video});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    auto v = probeStream(video, "v:0", "codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames", true);
    EXPECT_EQ(v["codec_name"], "h264");
    EXPECT_EQ(v["pix_fmt"], "yuv420p");
    EXPECT_EQ(v["width"], "160");
    EXPECT_EQ(v["height"], "90");
    EXPECT_EQ(v["r_frame_rate"], "60/1");
    EXPECT_EQ(v["nb_read_frames"], std::to_string(span.frames));
    auto a = probeStream(video, "a:0", "codec_name,duration");
    EXPECT_EQ(a["codec_name"], "aac");
    EXPECT_NEAR(std::atof(a["duration"].c_str()), span.frames / 60.0, 0.05);

    // The first frame is the one --screenshot shows at the span's start.
    ASSERT_EQ(runVorlund({"--window", "160x90", "--screenshot", span.from, shot}).exitCode, 0);
    ASSERT_EQ(runTool({"ffmpeg", "-v", "error", "-y", "-i", video, "-frames:v", "1", first}, {}, toolTimeout), 0);
    EXPECT_LT(meanDifference(shot, first), 6.0) << "a flipped or a later picture differs by far more";

    // The soundtrack is the music of exactly that span: one video frame (735 samples)
    // off would leave the waveforms unrelated.
    const std::vector<double> heard = soundtrack(video);
    const std::vector<double> music = musicSpan(std::atof(span.from.c_str()), std::atof(span.to.c_str()));
    ASSERT_FALSE(music.empty());
    EXPECT_GT(correlation(heard, music, 0), 0.9);
    EXPECT_LT(std::abs(correlation(heard, music, 735)), 0.6);
  }
}

// A span of 5 s is long enough for the probe behind the time left: it times a frame on a
// debug context without a GL error, and the capture goes on to write every frame.
TEST(Capture, TimesAFrameForItsEstimateFirst) {
  ScratchFolder dir;
  const std::string video = dir.file("x.mp4");
  const ProgramResult r = runVorlund({"--window", "64x36", "--to", "5", "--gl-debug", "--capture", video});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("vorlund: timed 1 frame of the span in "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("GL:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("capture 100%  300/300 frames"), std::string::npos) << r.err;
  EXPECT_EQ(probeStream(video, "v:0", "nb_read_frames", true)["nb_read_frames"], "300");
}

TEST(Capture, WithoutFfmpegSaysSoBeforeAnyWindow) {
  ScratchFolder emptyFolder;
  // No display either: the check comes before the window would fail.
  const ProgramResult r = runVorlund({"--capture", "x.mp4"}, {"PATH=" + emptyFolder.file(""), "DISPLAY="});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "vorlund: capture needs ffmpeg: install the ffmpeg package\n");
}

TEST(Capture, FailuresAreReportedAndLeaveNoFileBehind) {
  ScratchFolder dir;
  // ffmpeg knows no format for the extension.
  const ProgramResult r = runVorlund({"--window", "64x36", "--to", "1", "--capture", dir.file("x.xyz")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("ffmpeg failed with exit status"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Unable to find a suitable output format for '" + dir.file("x.xyz") + "'"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("vorlund-partial"), std::string::npos) << "the messages name the file asked for";
  EXPECT_TRUE(std::filesystem::is_empty(dir.file(""))) << "the partial file was removed";

  const ProgramResult missing = runVorlund({"--window", "64x36", "--to", "1", "--capture", "/nonexistent-folder/x.mp4"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "vorlund: cannot write /nonexistent-folder/x.mp4: No such file or directory\n");
}

// The new video is written beside the old one and replaces it only once it has frames:
// interrupted in the lead-in before its span, the capture leaves the old file as it was.
TEST(Capture, AnExistingFileStaysUntilTheNewOneHasFrames) {
  ScratchFolder dir;
  const std::string video = dir.file("old.mp4");
  const std::string earlier = "an earlier video";
  std::ofstream(video, std::ios::binary) << earlier;
  {
    RunningProgram program(VORLUND_BINARY, {"--window", "64x36", "--from", "150", "--to", "151", "--capture", video});
    // The partial file appears once the capture has begun, before its lead-in.
    auto partial = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        if (entry.path().filename().string().rfind(".old.mp4.vorlund-partial-", 0) == 0) return true;
      }
      return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && program.running() && !partial()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(program.running()) << program.result().err;
    program.sendSignal(SIGINT);
    ASSERT_TRUE(program.waitForExit(60));
    EXPECT_EQ(program.result().exitCode, 130) << program.result().err;
    EXPECT_NE(program.result().err.find("nothing written"), std::string::npos) << program.result().err;
  }
  EXPECT_EQ(slurp(video), earlier);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 1) << "no partial file is left";

  // A capture that finishes replaces it, with the permissions a new file gets.
  ASSERT_EQ(runVorlund({"--window", "64x36", "--to", "0.5", "--capture", video}).exitCode, 0);
  EXPECT_EQ(probeStream(video, "v:0", "nb_read_frames", true)["nb_read_frames"], "30");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 1);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(video).permissions()) & 0777, 0666 & ~mask);
}

TEST(Capture, TimesAreCheckedAgainstTheMusic) {
  // The music's last whole frame starts at 156.750 s: 156.76 leaves none.
  const ProgramResult late = runVorlund({"--window", "64x36", "--from", "156.76", "--capture", "x.mp4"});
  EXPECT_EQ(late.exitCode, 2);
  EXPECT_EQ(late.err, "vorlund: --from 156.76 leaves no frame to capture: the music's last frame starts at 156.750 s\n");

  // A music file with its headers and no sound at all.
  ScratchFolder dir;
  std::filesystem::create_directories(dir.file("Data"));
  ASSERT_TRUE(test_music::writeVorbis(dir.file("Data/Musik.ogg"), 0, test_music::silence()));
  std::string out;
  const int code = runTool({"sh", "-c", "cd " + dir.file("") + " && exec " + VORLUND_BINARY +
                                            " --window 64x36 --capture x.mp4 2>err.txt"},
                           {}, toolTimeout);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(slurp(dir.file("err.txt")), "vorlund: the music lasts 0.000 s, not one whole frame: nothing to capture\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.mp4")));
}

TEST(Capture, EncoderThatStopsReadingIsAFailure) {
  // An "ffmpeg" that ends at once, successfully, without reading a frame.
  ScratchFolder scratch;
  const std::string folder = scratch.path().string();
  const std::string program = folder + "/ffmpeg";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nexit 0\n";
  }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  const ProgramResult r = runVorlund({"--window", "64x36", "--to", "1", "--capture", folder + "/x.mp4"},
                                     {"PATH=" + folder + ":" + (path != nullptr ? path : "")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("ffmpeg stopped reading frames before the end"), std::string::npos) << r.err;
}

TEST(Capture, InterruptLeavesAPlayableFileOfWhatWasRendered) {
  ScratchFolder folder;
  const std::string video = folder.file("capture_interrupted.mp4");
  RunningProgram program(VORLUND_BINARY, {"--window", "160x90", "--capture", video});
  // Wait until the encoder has written frames (its look-ahead holds back the first ones)
  // to the partial file beside the video.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto written = [&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(), error)) {
      if (entry.path().filename().string().rfind(".capture_interrupted.mp4.vorlund-partial-", 0) != 0) continue;
      const auto size = std::filesystem::file_size(entry.path(), error);
      if (!error && size >= 20000) return true;
    }
    return false;
  };
  while (std::chrono::steady_clock::now() < deadline && program.running() && !written()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(program.running()) << program.result().err;
  program.sendSignal(SIGINT);
  ASSERT_TRUE(program.waitForExit(60));
  const ProgramResult& r = program.result();
  EXPECT_EQ(r.exitCode, 130) << r.err;
  EXPECT_NE(r.err.find("interrupted: wrote " + video), std::string::npos) << r.err;

  auto v = probeStream(video, "v:0", "nb_read_frames", true);
  const int frames = std::atoi(v["nb_read_frames"].c_str());
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 9406) << "the whole demo was captured before the interrupt";
  auto a = probeStream(video, "a:0", "duration");
  EXPECT_NEAR(std::atof(a["duration"].c_str()), frames / 60.0, 0.1) << "the music ends with the frames";
}

namespace {

// A folder with an "ffmpeg" of the test's own in front of the real one: a shell script
// that runs `body` with the real programs as $FFMPEG, $STAT and $TRUNCATE and the
// output file as $OUT (the last argument, without its "file:").
class StandInFfmpeg {
 public:
  explicit StandInFfmpeg(const std::string& body) {
    const std::string script = folder_.file("ffmpeg");
    {
      std::ofstream out(script);
      out << "#!/bin/sh\n"
          << "FFMPEG=" << findProgramOnPath("ffmpeg") << " STAT=" << findProgramOnPath("stat")
          << " TRUNCATE=" << findProgramOnPath("truncate") << "\n"
          << "for a; do OUT=$a; done; OUT=${OUT#file:}\n"
          << body << "\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  // PATH with the stand-in first; ffprobe is on it only `withFfprobe`.
  std::string path(bool withFfprobe) const {
    const char* path = std::getenv("PATH");
    return withFfprobe ? folder_.file("") + ":" + (path != nullptr ? path : "") : folder_.file("");
  }

 private:
  ScratchFolder folder_;
};

}  // namespace

// ffmpeg can exit 0 with a file it could not finish (a full disk: "Error writing trailer",
// an mp4 without its index). The finished video is checked before it replaces an earlier
// one: read back by ffprobe, or, without ffprobe, by what ffmpeg reported.
TEST(Capture, AVideoThatIsNotCompleteReplacesNothing) {
  const struct {
    std::string what, body;
    bool ffprobe;
    int exitCode;
    std::string says;  // in stderr, "TARGET" standing for the file asked for
  } cases[] = {
      {"cut short", "\"$FFMPEG\" \"$@\" && \"$TRUNCATE\" -s $(( $(\"$STAT\" -c %s \"$OUT\") / 2 )) \"$OUT\"", true, 1,
       "TARGET was left as it was: the new video is incomplete (ffprobe reads "},
      {"no video at all", "\"$FFMPEG\" \"$@\" && printf 'not a video' > \"$OUT\"", true, 1,
       "TARGET was left as it was: the new video is incomplete (ffprobe cannot read it: TARGET: Invalid data"},
      {"an error reported, no ffprobe",
       "\"$FFMPEG\" \"$@\" && echo \"Error writing trailer of file:$OUT: No space left on device\" >&2", false, 1,
       "TARGET was left as it was: the new video is incomplete (ffmpeg: Error writing trailer of TARGET: No space left "
       "on device)\n"},
      {"complete, no ffprobe", "exec \"$FFMPEG\" \"$@\"", false, 0,
       "60 frames (1.000 s), checked by ffmpeg's report alone (no ffprobe on PATH), in "},
      {"complete", "exec \"$FFMPEG\" \"$@\"", true, 0, "60 frames (1.000 s), checked with ffprobe, in "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StandInFfmpeg ffmpeg(c.body);
    ScratchFolder dir;
    const std::string video = dir.file("clip.mp4");
    const std::string earlier = "an earlier video";
    std::ofstream(video, std::ios::binary) << earlier;
    const ProgramResult r =
        runVorlund({"--window", "64x36", "--to", "1", "--capture", video}, {"PATH=" + ffmpeg.path(c.ffprobe)});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    std::string says = c.says;
    for (auto at = says.find("TARGET"); at != std::string::npos; at = says.find("TARGET")) says.replace(at, 6, video);
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("vorlund-partial"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(video) == earlier, c.exitCode != 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 1) << "no partial file is left";
  }
}

// A run killed outright leaves its partial file, under a name that says what it is; the
// next capture into that folder clears it away. (SIGKILL and an abort: the stop signals
// end a capture as Ctrl-C does, with a playable file.)
TEST(Capture, APartialFileOfAKilledRunGoesAtTheNextCapture) {
  for (const int signal : {SIGKILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchFolder dir;
    const std::string video = dir.file("clip.mp4");
    auto partials = [&] {
      int count = 0;
      for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        count += entry.path().filename().string().rfind(".clip.mp4.vorlund-partial-", 0) == 0;
      }
      return count;
    };
    {
      RunningProgram program(VORLUND_BINARY, {"--window", "64x36", "--to", "100", "--capture", video});
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (std::chrono::steady_clock::now() < deadline && program.running() && partials() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_TRUE(program.running()) << program.result().err;
      program.sendSignal(signal);
      ASSERT_TRUE(program.waitForExit(60));
      EXPECT_EQ(program.result().exitCode, 128 + signal);
    }
    EXPECT_EQ(partials(), 1) << "the killed run could not clean up";
    EXPECT_FALSE(std::filesystem::exists(video));

    const ProgramResult r = runVorlund({"--window", "64x36", "--to", "0.25", "--capture", video});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("removed 1 partial file left in " + dir.path().string() + " by runs that did not finish"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(partials(), 0);
    EXPECT_TRUE(std::filesystem::exists(video));
  }
}

// The frames before --from are drawn as a screenshot draws them, from the latest snapshot
// on disk that an earlier run of the same key left: the second capture of a span starts
// from the first one's and encodes the same frames.
TEST(Capture, ALaterStartBeginsAtTheSnapshotsAnEarlierCaptureLeft) {
  ScratchFolder dir;
  const std::string cache = "VORLUND_CACHE=" + dir.file("cache");
  auto capture = [&](const std::string& video, std::string& frames) {
    const ProgramResult r =
        runVorlund({"--window", "96x54", "--from", "8", "--to", "8.2", "--capture", dir.file(video)}, {cache});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(runTool({"ffmpeg", "-v", "error", "-i", dir.file(video), "-map", "0:v", "-f", "framemd5", "-"}, {}, toolTimeout, &frames), 0);
    return r.err;
  };
  std::string first, second;
  EXPECT_EQ(capture("first.mp4", first).find("from a snapshot"), std::string::npos) << "nothing to start from yet";
  const std::string err = capture("second.mp4", second);
  EXPECT_NE(err.find("starting at 8.000 s from a snapshot"), std::string::npos) << err;
  std::istringstream lines(first);
  int frames = 0;
  for (std::string line; std::getline(lines, line);) frames += !line.empty() && line[0] != '#';
  EXPECT_EQ(frames, 12) << first;
  EXPECT_EQ(second, first);
}
