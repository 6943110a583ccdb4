// The live run with the editor panel over the demo (--edit), or a screenshot of both.
#include <optional>

#include "app/demo_runs.h"
#include "editor/editor_session.h"
#include "engine/music.h"
#include "platform/stop_signals.h"

namespace {

// Where Save writes without --data: a folder of the working directory, laid out as data/.
constexpr const char* defaultSaveFolder = "vorlund-data";

}  // namespace

int runEditor(DemoContent& content, const CommandLine& options) {
  EditorOptions editorOptions;
  editorOptions.saveFolder = options.dataFolder.empty() ? defaultSaveFolder : options.dataFolder;
  editorOptions.reloadFolder = !options.dataFolder.empty();
  // A still picture shows the layout the folder remembers, at its own time, and leaves the memory as it was.
  editorOptions.remember = !options.screenshotTime;
  // Live, a stop signal ends the run and never the process, from before the editor takes
  // anything in until after its last autosave (whose lines may meet a closed pipe).
  std::optional<StopSignals> signals;
  if (!options.screenshotTime) signals.emplace();
  EditorSession editor(content.registries, editorOptions);
  if (options.screenshotTime) {
    return runScreenshot(content.registries, *options.screenshotTime, options.screenshotFile,
                         [&editor] { editor.drawStill(); });
  }
  LiveRunExtras extras;
  extras.eachPass = [&editor](FrameLoop& loop) { editor.eachPass(loop); };
  extras.overFrame = [&editor] { editor.overFrame(); };
  startMusic();
  return runLive(content.registries, options, extras);
}
