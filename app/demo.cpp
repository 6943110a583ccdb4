// Start-up and teardown of the demo, and the choice between the live run and the
// offline runs (screenshot, benchmark).
#include "app/demo.h"

#include <optional>
#include <string>

#include "app/demo_content.h"
#include "app/demo_runs.h"
#include "capture/ffmpeg_command.h"
#include "core/demo_state.h"
#include "core/warning.h"
#include "engine/content_reload.h"
#include "engine/frame_composition.h"
#include "engine/main_tracks.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "gfx/gl.h"
#include "gfx/gl_debug.h"
#include "gfx/plain_path.h"
#include "gfx/render_core.h"
#include "launcher/startup_dialog.h"
#include "platform/gl_window.h"
#include "platform/memory_tuning.h"

// Sets the GL state that later passes keep unless they change it: multisampling, smoothed lines
// and points, blending that weights the source by its alpha over what is drawn, and point sizes
// taken from the vertex program. It needs a current context, so runDemo calls it after openWindow
// and initRenderCore.
void setGlobalGlState() {
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_POINT_SMOOTH);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_PROGRAM_POINT_SIZE);
}

namespace {

// The same three modes that parseCommandLine keeps from combining. --edit is not one of them, so
// the editor opens as a live window.
bool isOffline(const CommandLine& options) {
  return options.screenshotTime.has_value() || options.bench || !options.captureFile.empty();
}

// Without the dialog the demo loops, as it does by default with it.
DemoSettings settingsFrom(const CommandLine& options) {
  DemoSettings settings;
  settings.loop = options.captureFile.empty();  // a capture is one play-through
  settings.renderScale = options.renderScale;
  if (options.windowSize) {
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
  } else if (options.bench) {
    settings.width = 640;
    settings.height = 360;
  } else {
    settings.width = 1280;
    settings.height = 720;
  }
  return settings;
}

}  // namespace

// Order matters here. The window and its context come before any GL call, and the music and track
// device come before the main tracks are registered. Teardown runs in reverse once DemoContent has
// left its scope. A cancelled dialog returns before anything is opened.
int runDemo(const CommandLine& chosenOptions) {
  CommandLine options = chosenOptions;
  // The benchmark of jumps measures the cut that shows every scene unless told otherwise.
  if (options.benchSeek && !options.cutChosen) options.cut = TrackCut::Extended;
  DemoSettings settings{};
  if (options.interactive) {
    if (!runStartupDialog(settings, options.cut)) return 0;  // no window, no audio
  } else {
    settings = settingsFrom(options);
  }
  const bool offline = isOffline(options);
  std::string ffmpeg;
  // ffmpeg is looked up before the window opens, so a missing program ends the run with status 2
  // and nothing opened.
  if (!options.captureFile.empty()) {
    ffmpeg = findProgramOnPath("ffmpeg");
    if (ffmpeg.empty()) {
      warn("capture needs ffmpeg: install the ffmpeg package");
      return 2;
    }
  }

  if (!plainPath()) keepFreedMemoryForReuse();
  openWindow(settings.width, settings.height, settings, WindowOptions{offline, options.glDebug});
  if (settings.renderScale != 1.0f) {
    inform("drawing at %g %% of the window's size, %dx%d, scaled up to %dx%d", settings.renderScale * 100.0,
           static_cast<int>(demo.resolution.x), static_cast<int>(demo.resolution.y), windowPixelSize().x,
           windowPixelSize().y);
  }
  if (options.glDebug) startGlDebugReport();
  initRenderCore();
  setGlobalGlState();
  openMusic(offline, settings.loop);
  createTrackDevice(options.cut);
  const MainTracks mainTracks = registerMainTracks();
  createFrameTargets();

  int exitCode = 0;
  {
    DemoContent content(mainTracks);
    if (options.scene) {
      // Chosen before the first tick, so that the ticks update only this scene too.
      content.registries.fixedScene = *options.scene - 1;
      chooseScenes(content.registries);
    }
    if (options.edit) {
      exitCode = runEditor(content, options);
    } else if (options.screenshotTime) {
      exitCode = runScreenshot(content.registries, *options.screenshotTime, options.screenshotFile, {},
                               offlineRunKey(options, settings));
    } else if (options.bench && options.benchSeek) {
      exitCode = runSeekBench(content.registries);
    } else if (options.bench) {
      exitCode = runBench(content, options.benchAt.value_or(20.0));
    } else if (!options.captureFile.empty()) {
      exitCode = runCapture(content.registries, options, ffmpeg, offlineRunKey(options, settings));
    } else {
      startMusic();
      LiveRunExtras extras;
      std::optional<ContentReload> reload;
      // Only with --data does the live loop poll for changed content files, once per pass.
      if (!options.dataFolder.empty()) {
        reload.emplace();
        extras.eachPass = [&reload](FrameLoop&) {
          reload->poll();
          return false;
        };
      }
      exitCode = runLive(content.registries, options, extras);
    }
  }  // overlay, transitions, scenes

  destroyFrameTargets();
  destroyTrackDevice();
  shutdownRenderCore();
  closeWindow();
  closeMusic();
  // A run that otherwise succeeded fails when GL reported any error; a nonzero code from the run
  // is kept as it was.
  if (options.glDebug && glDebugReportCount() > 0 && exitCode == 0) exitCode = 1;
  return exitCode;
}
