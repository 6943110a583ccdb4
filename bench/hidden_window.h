// One hidden window with the rendering core and the track device, for the benchmarks
// that draw. It stays open for the whole run; each benchmark sets the `demo.resolution` its
// scene reads.
#pragma once

#include "core/demo_state.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "gfx/render_core.h"
#include "platform/gl_window.h"

inline void openHiddenWindowOnce() {
  static bool open = false;
  if (open) return;
  DemoSettings settings;
  settings.width = 64;
  settings.height = 36;
  openWindow(settings.width, settings.height, settings, WindowOptions{true});
  initRenderCore();
  createTrackDevice();
  setOfflineMusicPosition(20.0);  // inside the main part
  open = true;
}
