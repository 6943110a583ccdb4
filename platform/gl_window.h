// The demo's one window and its GL context: opened once at start-up at the chosen size
// (optionally full screen), closed at teardown. Its event handlers feed the frame loop
// with activation, key and quit state and keep `demo.resolution` up to date.
#pragma once

#include "core/demo_state.h"

struct WindowOptions {
  bool hidden = false;  // offscreen runs (screenshots, capture, benchmarks, tests)
  bool debugContext = false;  // a GL debug context (--gl-debug)
};

// Returns only on success; every failure ends the process with exit code 1.
// May clear settings.fullscreen when the viewer accepts the windowed fallback.
void openWindow(int width, int height, DemoSettings& settings, WindowOptions options = {});

// Releases everything openWindow created; safe with any part missing.
void closeWindow();

// Records the client size (0 stored as 1), and in `demo.resolution` the size frames are drawn
// at, the client size times the render scale; once GL is ready, sets the viewport to it.
void onResize(int width, int height);
// The render scale the window was opened with (DemoSettings::renderScale).
float windowRenderScale();
// The client size in pixels, which the last copy of each frame fills.
IVec2 windowPixelSize();
bool windowGlReady();

// One pass of the message pump: handles what is pending and says whether anything was.
bool pumpWindowEvents();
// Waits up to the timeout for an event and handles what arrived, for a loop with nothing
// to draw (a minimised window).
void waitForWindowEvents(double timeoutSeconds);
// True once the window was asked to close (the quit message), or was destroyed by
// another program, which ends the run the same way.
bool quitPosted();

void swapWindowBuffers();

// GLFW key code to the virtual-key number `demo.input.keys` uses, or -1.
int virtualKeyFromGlfw(int glfwKey);
