// The video capture: one play-through rendered offline at exactly 60 frames per second
// on the hidden window, each frame piped raw to ffmpeg, with the decoded music of the
// same span as the soundtrack.
//
// A span that starts later (--from S) still runs from row 0, so the state at S (particles,
// bass-driven motion, the overlay, the trails the render targets carry) is exactly that of
// a full play-through. The frames before S are drawn, as a screenshot draws them (from the
// latest snapshot on disk before S that a run of the same key left), and none of them is
// encoded.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/capture_estimate.h"
#include "app/demo_runs.h"
#include "audio/pcm_format.h"
#include "capture/capture_progress.h"
#include "capture/ffmpeg_command.h"
#include "capture/partial_file.h"
#include "capture/video_check.h"
#include "capture/video_encoder.h"
#include "core/demo_state.h"
#include "core/warning.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "engine/offline_clock.h"
#include "engine/offline_start.h"
#include "engine/snapshot_store.h"
#include "gfx/back_buffer.h"
#include "gfx/plain_path.h"
#include "platform/gl_window.h"
#include "platform/broken_pipe.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int framesPerSecond = 60;

// The first sample of a video frame, at the music's rate (735 samples a frame at 44.1 kHz).
std::int64_t firstSampleOf(std::int64_t frame) { return frame * musicRate() / framesPerSecond; }

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The span's music as 16-bit stereo PCM in a temporary file, ready for the encoder.
bool writeSoundtrack(std::int64_t firstFrame, std::int64_t endFrame, SoundtrackFile& soundtrack, std::string& error) {
  if (!soundtrack.create(error)) return false;
  // In pieces of ten seconds, so the whole piece never sits in memory at once.
  const std::int64_t chunk = 10 * framesPerSecond;
  for (std::int64_t frame = firstFrame; frame < endFrame; frame += chunk) {
    const std::int64_t last = std::min(frame + chunk, endFrame);
    const std::int64_t first = firstSampleOf(frame);
    const std::int64_t end = firstSampleOf(last);
    std::vector<std::int16_t> pcm = offlineMusicPcm(bytesOfFrames(first), bytesOfFrames(end));
    // Past the end of the music the soundtrack is silent, as the music is.
    pcm.resize(static_cast<std::size_t>((end - first) * outputChannels), 0);
    if (!soundtrack.append(pcm.data(), pcm.size(), error)) return false;
  }
  return soundtrack.finish(error);
}

// ffmpeg and ffprobe name the video by the hidden name they were given; the viewer knows
// it by the name they asked for.
std::string namingTheTarget(std::string line, const std::string& temporary, const std::string& target) {
  for (const std::string& name : {"file:" + temporary, temporary}) {
    for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + target.size())) {
      line.replace(at, name.size(), target);
    }
  }
  return line;
}

std::vector<std::string> encoderLines(const VideoEncoder& encoder, const PartialFile& output,
                                      const std::string& target) {
  std::vector<std::string> lines = encoder.lastMessageLines(10);
  for (std::string& line : lines) line = namingTheTarget(line, output.path(), target);
  return lines;
}

void reportEncoderFailure(int status, const std::vector<std::string>& lines) {
  if (status == 0) {
    warn("ffmpeg stopped reading frames before the end");
  } else {
    warn("ffmpeg failed with exit status %d", status);
  }
  for (const std::string& line : lines) warn("ffmpeg: %s", line.c_str());
}

// The finished video must hold every frame before it may replace anything: ffmpeg's exit
// status alone can be 0 for a file it could not finish. False, with the reason reported
// naming `target` and the earlier file left alone, when it does not.
bool checkFinishedVideo(const PartialFile& output, const std::string& target, std::int64_t frames,
                        const std::vector<std::string>& lines, std::string& checkedBy) {
  const std::string ffprobe = findProgramOnPath("ffprobe");
  VideoCheck check = checkEncoderReport(lines);
  if (check.complete && !ffprobe.empty()) check = probeVideo(ffprobe, output.path(), frames, framesPerSecond);
  checkedBy = ffprobe.empty() ? "checked by ffmpeg's report alone (no ffprobe on PATH)" : "checked with ffprobe";
  if (check.complete) return true;
  std::error_code error;
  const bool earlier = std::filesystem::exists(target, error);
  warn("%s %s: the new video is incomplete (%s)", target.c_str(), earlier ? "was left as it was" : "was not written",
       namingTheTarget(check.reason, output.path(), target).c_str());
  // The reason quotes ffmpeg's first line when it printed any; the rest follow.
  for (std::size_t i = 1; i < lines.size(); ++i) warn("ffmpeg: %s", lines[i].c_str());
  return false;
}

}  // namespace

int runCapture(Registries& registries, const CommandLine& options, const std::string& ffmpeg,
               const std::string& cacheKey) {
  const std::string& file = options.captureFile;
  const double musicSeconds = offlineMusicSeconds();
  // Frames whose whole 1/60 s lies within the music.
  const auto lastFrame = static_cast<std::int64_t>(std::floor(musicSeconds * framesPerSecond + 1e-9));
  if (lastFrame <= 0) {
    warn("the music lasts %.3f s, not one whole frame: nothing to capture", musicSeconds);
    return 1;
  }
  // The command line bounds both times, so they convert to frame numbers safely.
  const std::int64_t firstFrame = std::llround(options.captureFrom.value_or(0.0) * framesPerSecond);
  std::int64_t endFrame = lastFrame;
  if (options.captureTo) endFrame = std::min<std::int64_t>(endFrame, std::llround(*options.captureTo * framesPerSecond));
  if (firstFrame >= lastFrame) {
    warn("--from %g leaves no frame to capture: the music's last frame starts at %.3f s", *options.captureFrom,
         static_cast<double>(lastFrame - 1) / framesPerSecond);
    return 2;
  }
  if (endFrame <= firstFrame) {
    warn("the span from --from to --to is shorter than one frame (1/60 s)");
    return 2;
  }

  // From here on Ctrl-C ends the capture with its files in order.
  const StopSignals signals;
  std::string error;
  // ffmpeg writes beside the file, and the result replaces it only once it is checked.
  PartialFile output;
  if (!output.create(file, error)) {
    warn("cannot write %s: %s", file.c_str(), error.c_str());
    return 1;
  }
  SoundtrackFile soundtrack;
  if (!writeSoundtrack(firstFrame, endFrame, soundtrack, error)) {
    warn("%s", error.c_str());
    return 1;
  }
  // The window's pixels: at a render scale below 1 the frames are drawn smaller.
  const int width = windowPixelSize().x;
  const int height = windowPixelSize().y;
  EncoderSettings settings;
  settings.outputFile = output.path();
  settings.width = width;
  settings.height = height;
  settings.framesPerSecond = framesPerSecond;
  settings.sampleRate = musicRate();
  settings.audioInput = soundtrack.encoderInput();

  const BrokenPipeIgnored brokenPipeIgnored;
  VideoEncoder encoder;
  const bool started = encoder.start(ffmpeg, ffmpegArguments(settings), soundtrack, error);
  if (!started) {
    warn("%s", error.c_str());
    return 1;
  }

  inform("capturing %dx%d at %d fps, %.3f s to %.3f s of the music, to %s", width, height, framesPerSecond,
         static_cast<double>(firstFrame) / framesPerSecond, static_cast<double>(endFrame) / framesPerSecond,
         file.c_str());
  if (firstFrame > 0) {
    inform("the demo runs to %.3f s first, every frame drawn and none encoded",
           static_cast<double>(firstFrame) / framesPerSecond);
  }

  CaptureEstimate estimate =
      estimateCapture(registries, firstFrame, endFrame, [&signals] { return signals.received() != 0; });
  if (estimate.framesTimed > 0) {
    inform("timed %d frame%s of the span in %.1f s for the estimate of the time left", estimate.framesTimed,
           estimate.framesTimed == 1 ? "" : "s", estimate.probeSeconds);
  }
  // Stopped while the probe ran: not a frame is encoded.
  if (signals.received() != 0) demo.input.done = true;

  OfflineClock clock;
  CaptureProgress progress(std::move(estimate.timeLeft), stderrIsTerminal());
  std::vector<std::uint8_t> pixels;
  std::int64_t encoded = 0;
  bool encoderGone = false;
  Clock::time_point encodeStart = Clock::now();  // reset at the span's first frame

  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  // The frames of the span: those before it are made before the loop starts (below).
  hooks.renderFrame = [&] {
    drawFrame(registries);
    if (clock.frames() == firstFrame) encodeStart = Clock::now();
    readBackBuffer(width, height, pixels);  // bottom row first: the encoder flips it
    if (encoder.writeFrame(pixels.data(), pixels.size())) {
      ++encoded;
    } else {
      encoderGone = true;
    }
    // The hidden window shows nothing: a swap would only send the picture to the X
    // server. Without it the back buffer keeps its pixels for the next frame, which blends
    // over them, on any driver. The plain path swaps, after the frame was read, as the live
    // run does. GL leaves the back buffer undefined after a swap; Mesa keeps its pixels, so
    // only there are the plain path's frames those of the default one.
    if (plainPath()) swapWindowBuffers();
    clock.advance();
    progress.update(encoded, secondsSince(encodeStart));
    if (clock.frames() >= endFrame || encoderGone || signals.received() != 0) demo.input.done = true;
  };
  FrameLoop loop(clock, registries, hooks);
  if (firstFrame > 0 && !demo.input.done) {
    // The frames before the span are a screenshot's: from the latest snapshot on disk
    // before S that fits, every frame after it drawn.
    SnapshotStore store;
    StraightRun run(registries, loop, store, nullptr, [&clock](std::int64_t frame) { clock.moveTo(frame); }, false);
    std::optional<SnapshotCache> cache;
    if (!cacheKey.empty()) cache = SnapshotCache::open(cacheKey);
    auto stopped = [&] {
      if (!encoder.running()) encoderGone = true;  // it failed before the first frame reached it
      return encoderGone || signals.received() != 0;
    };
    if (!reachFrameOffline(run, cache, firstFrame, stopped)) demo.input.done = true;
  }
  while (!demo.input.done) loop.clockWork();
  progress.finish();

  const int status = encoder.finish();
  const double encodeSeconds = secondsSince(encodeStart);
  const double videoSeconds = static_cast<double>(encoded) / framesPerSecond;
  const std::vector<std::string> lines = encoderLines(encoder, output, file);
  if (encoderGone || status != 0) {
    reportEncoderFailure(status, lines);
    return 1;
  }
  const bool interrupted = signals.received() != 0;
  if (interrupted && encoded == 0) {
    // Nothing was encoded: no file rather than a broken one, and an earlier one stays.
    inform("interrupted before the first frame of the span; nothing written");
    return signals.exitCode();
  }
  std::string checkedBy;
  if (!checkFinishedVideo(output, file, encoded, lines, checkedBy)) return interrupted ? signals.exitCode() : 1;
  if (!output.commit(error)) {
    warn("cannot put the finished video in place of %s: %s", file.c_str(), error.c_str());
    return interrupted ? signals.exitCode() : 1;
  }
  if (interrupted) {
    inform("interrupted: wrote %s with %lld frames (%.3f s), %s", file.c_str(), static_cast<long long>(encoded),
           videoSeconds, checkedBy.c_str());
    return signals.exitCode();
  }
  inform("wrote %s: %lld frames (%.3f s), %s, in %.1f s, %.2f s of rendering per second of video", file.c_str(),
         static_cast<long long>(encoded), videoSeconds, checkedBy.c_str(), encodeSeconds,
         videoSeconds > 0 ? encodeSeconds / videoSeconds : 0.0);
  return 0;
}
