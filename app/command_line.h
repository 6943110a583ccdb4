// The command line. With no arguments the demo behaves as a viewer expects (start-up
// dialog, then the demo); the options serve other setups, demo makers and tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/track_cuts.h"

struct CommandLine {
  bool interactive = true;  // no arguments at all
  bool help = false;
  bool version = false;
  bool windowSize = false;  // --window or --fullscreen given
  bool fullscreen = false;
  int width = 0;
  int height = 0;
  std::optional<double> seconds;
  bool stats = false;
  std::optional<double> statsEvery;  // --stats-every S: the clock's figures every S seconds
  std::optional<double> screenshotTime;  // --screenshot T FILE
  std::string screenshotFile;
  bool bench = false;
  std::optional<double> benchAt;  // --at T: the script time of the benchmark's composed frame
  std::optional<int> scene;  // --scene K: scene K (1 to 8) alone, whatever the main tracks say
  bool printTracks = false;
  std::string captureFile;  // --capture FILE; empty when not capturing
  std::optional<double> captureFrom;  // --from S
  std::optional<double> captureTo;    // --to S
  bool glDebug = false;  // --gl-debug: report GL errors, and fail the run when there were any
  std::string dataFolder;  // --data DIR: content from DIR, reloaded when it changes; empty: embedded
  bool edit = false;       // --edit: the live run with the editor panel
  TrackCut cut = TrackCut::Original;  // --cut NAME
  float renderScale = 1.0f;  // --render-scale F: frames drawn at F times the window's size
};

// The range of --render-scale (and of the dialog's Scale choice).
inline constexpr float smallestRenderScale = 0.25f;
inline constexpr float largestRenderScale = 1.0f;

// The latest time an offline run (--screenshot, --from, --to) may ask for. Those runs step
// every frame from 0, so the time is also the work; an hour of demo is stepped in about a
// minute, while a slip such as 1e300 would never end.
inline constexpr double maximumOfflineSeconds = 3600;

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // one line naming the bad argument; empty when parsing succeeded
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();
