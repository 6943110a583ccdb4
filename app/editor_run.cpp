// The live run with the editor panel over the demo (--edit).
#include "app/demo_runs.h"
#include "engine/content_reload.h"
#include "engine/music.h"

int runEditor(DemoContent& content, const CommandLine& options) {
  ContentReload reload;
  LiveRunExtras extras;
  extras.eachPass = [&reload](FrameLoop&) { reload.poll(); };
  if (options.screenshotTime) return runScreenshot(content.registries, *options.screenshotTime, options.screenshotFile);
  startMusic();
  return runLive(content.registries, options, extras);
}
