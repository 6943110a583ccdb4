// Holds off the screen saver and the monitor's power saving while the demo is on screen,
// windowed or full screen. X11: the screen saver extension's suspend (which covers the DPMS
// timer as well), lifted by the server should the program end without releasing it.
// Windows: the thread's execution state, which Windows drops with the thread.
#pragma once

// With GLFW started; does nothing without the extension.
void holdOffScreenSaver();
// Lifts the hold; does nothing when none is held. Before GLFW closes its display.
void releaseScreenSaver();
