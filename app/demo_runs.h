// The ways the demo can run once everything is built: live with the music, or offline
// with a clock of exactly 1/60 s per frame.
#pragma once

#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/demo_content.h"
#include "core/demo_state.h"
#include "engine/frame_loop.h"

// The frame loop's hooks that every run shares: the spectrum analysis after each forward
// tick, and "TimeSpeed" from the registries' main tracks. The run adds its renderFrame.
FrameLoop::Hooks demoLoopHooks(const Registries& registries);

// What a live run may add to the plain demo.
struct LiveRunExtras {
  // Between the window's events and the clock work; true when it used the pass itself,
  // which then does no clock work.
  std::function<bool(FrameLoop& loop)> eachPass;
  std::function<void()> overFrame;                // drawn over each frame before it is shown
};

// Plays until Escape, the close box, --seconds or (without looping) the end of the music.
int runLive(Registries& registries, const CommandLine& options, const LiveRunExtras& extras = {});

// What an offline run's pictures depend on, as the key of its snapshots on disk
// (engine/snapshot_cache.h); empty (no cache) when the program's own file cannot be read.
std::string offlineRunKey(const CommandLine& options, const DemoSettings& settings);

// Renders from 0 up to `seconds` and writes the frame shown then as a PNG, with
// `overFrame` drawn over it when given. With a `cacheKey`, it starts from the latest
// snapshot on disk before `seconds` that runs of that key left, and leaves its own.
int runScreenshot(Registries& registries, double seconds, const std::string& file,
                  const std::function<void()>& overFrame = {}, const std::string& cacheKey = {});

// The live run with the editor panel (--edit), or its screenshot.
int runEditor(DemoContent& content, const CommandLine& options);

// Renders one play-through (or the span --from/--to) to a video file through the ffmpeg
// program at `ffmpeg`. Returns 130 after Ctrl-C, with the frames so far in the file.
// With a `cacheKey`, the frames before --from start as a screenshot's do.
int runCapture(Registries& registries, const CommandLine& options, const std::string& ffmpeg,
               const std::string& cacheKey = {});

// Times the editor's jumps to rows spread over the cut, from a session that has just begun
// and from a neighbouring row, before and after the background run has made its snapshots;
// prints where the time of a frame goes, stepped and drawn, and the snapshots' memory.
int runSeekBench(Registries& registries);

// Prints milliseconds per frame for each scene, and for the composed frame at
// `frameSeconds` of the script, stage by stage.
int runBench(DemoContent& content, double frameSeconds);
