/*
 * Sets up the whole demo for a test in order: global state, music, track device, frame targets,
 * then the content built from the registered main tracks. The destructor undoes these steps in
 * reverse.
 */
#include "support/whole_demo.h"

#include "app/demo_content.h"
#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/main_tracks.h"
#include "engine/music.h"
#include "engine/track_registry.h"

WholeDemo::WholeDemo(TrackCut cut) {
  // The resolution is saved around resetDemoState() so the reset does not change it.
  const Vec2 window = demo.resolution;  // the test's window keeps its size
  resetDemoState();
  demo.resolution = window;
  crtSeed(1);
  openMusic(true, true);
  createTrackDevice(cut);
  const MainTracks mainTracks = registerMainTracks();
  createFrameTargets();
  content_ = std::make_unique<DemoContent>(mainTracks);
}

WholeDemo::~WholeDemo() {
  // The content goes first, while the targets and device it was built on still exist.
  content_.reset();
  destroyFrameTargets();
  destroyTrackDevice();
  closeMusic();
}

Registries& WholeDemo::registries() { return content_->registries; }
