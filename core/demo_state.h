// The process-wide values every part of the demo shares: the viewer's settings, the
// clock and frame values the loop writes, the window size and the bass level.
// One instance each; the loop, the window and the music write them, content reads them.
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
};

// The music's tempo and the length of one sync row.
inline constexpr float bpm = 93.0f;                         // beats per minute; uniform `bpm`
inline constexpr float rowDuration = 60.0f / bpm * 0.125f;  // seconds: 8 rows a beat

// Clock and frame values.
extern std::int32_t tickCount;     // number of the next tick; never negative
extern float demoTime;             // time of the last tick run, tick number / 60
extern float deltaTime;            // signed step between the last two demoTime values
extern float timeSpeed;            // track "TimeSpeed" at the last forward tick
extern std::int32_t primaryIndex;  // scene drawn into the first scene target
extern std::int32_t secondaryIndex;  // scene drawn into the second target; -1 none
extern std::int32_t transitionIndex;
extern std::int32_t overlayIndex;
extern float transitionMix;

// Window input, written by the window's event handlers.
extern bool active;  // false while minimized
extern bool keys[256];
extern bool keyPressed;
extern bool done;

// Client size of the window in pixels; a zero component is stored as 1.
extern Vec2 resolution;

// Spectrum of the music being heard and the bass level derived from it.
constexpr int spectrumSize = 1024;
extern float spectrum[spectrumSize];
extern float bassLevel;
extern float bassIntegrated;

// Puts every value above back to its start-up state (used between runs in tests).
void resetDemoState();
