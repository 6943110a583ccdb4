// The process-wide values every part of the demo shares, in one instance, `demo`, grouped by
// who writes them: the clock and the frame choice by the loop, the input and the size by the
// window, the audio levels by the music; scenes, transitions and the overlay only read them.
// Each member starts at its start-up value, so `demo = DemoState{}` puts everything back.
// Shaders bind members by address (`&demo.resolution`); `demo` lives for the whole run, so
// those addresses never change. Read the members live: a copy goes stale at the next tick.
// Also here: the viewer's settings and the music's tempo, which are not state.
#pragma once

#include <cstdint>

#include "core/vector_types.h"

// The viewer's choices from the start-up dialog (or the command line).
struct DemoSettings {
  bool loop = false;
  bool fullscreen = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t refreshRate = 0;
  // Frames are drawn at this share of the window's size and scaled up to fill it: 1 draws
  // at the window's size; down to 0.25 for machines without a GPU (--render-scale).
  float renderScale = 1.0f;
};

// The music's tempo and the length of one sync row.
inline constexpr float bpm = 93.0f;                         // beats per minute; uniform `bpm`
inline constexpr float rowDuration = 60.0f / bpm * 0.125f;  // seconds: 8 rows a beat

// The simulation clock. Written by the frame loop at each tick (the scene benchmarks step it
// by hand); read by the scenes, which advance their own time by timeSpeed * deltaTime, by
// the drawings, whose shimmer follows demoTime, and by seeking, which counts from tickCount.
struct DemoClock {
  std::int32_t tickCount = 0;  // number of the next tick; never negative
  float demoTime = 0;          // time of the last tick run, tick number / 60
  float deltaTime = 0;         // signed step between the last two demoTime values
  float timeSpeed = 1.0f;      // track "TimeSpeed" at the last forward tick
};

// What the frame shows. Written by the frame composition from the main tracks (or from
// --scene) before each frame; read by the composition itself, by the loop, which updates the
// chosen scenes at each tick, by the transitions (transitionMix) and by the editor panel.
struct FrameChoice {
  std::int32_t primaryIndex = 0;    // scene drawn into the first scene target
  std::int32_t secondaryIndex = 0;  // scene drawn into the second target; -1 none
  std::int32_t transitionIndex = 0;
  std::int32_t overlayIndex = 0;  // nothing but start-up changes it
  float transitionMix = 0;        // track "transtionMix"
};

// Window input. Written by the window's event handlers (and by the live run, which presses
// Escape when its time is up, and the offline runs, which set done); read by the loop, which
// clears the keys it handles, and by the live run, which waits while the window is minimized.
struct WindowInput {
  bool active = true;       // false while minimized
  bool keys[256] = {};      // by virtual-key number; true once the key went down
  bool keyPressed = false;  // a key went down since the loop last looked
  bool done = false;        // ends the loop
};

// Spectrum of the music being heard and the bass level derived from it. Written by the
// music's analysis after each forward tick (the rendering core zeroes them at start-up); read
// by the scenes that move with the bass (Scene2, Scene7, Scene8).
constexpr int spectrumSize = 1024;
struct AudioLevels {
  float spectrum[spectrumSize] = {};
  float bassLevel = 0;       // sum of spectrum bins 0 to 6 at the last analysis
  float bassIntegrated = 0;  // running sum of bassLevel; only grows; uniform `bassIntegrated`
};

struct DemoState {
  DemoClock clock;
  FrameChoice frame;
  WindowInput input;
  // Client size of the window in pixels, times the render scale (rounded, at least 1): the
  // size frames are drawn at. Written by the window when it opens and on each resize; read
  // by the shaders (`iResolution`), the viewports, the frame's render targets and the
  // scenes sized to the window.
  Vec2 resolution{1.0f, 1.0f};
  AudioLevels audio;
};

extern DemoState demo;

// Puts every value back to its start-up state, `resolution` included (used between runs).
void resetDemoState();
