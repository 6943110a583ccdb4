// Holds off the X server's screen saver and the monitor's power saving while the demo is
// on screen, windowed or full screen, through the screen saver extension's suspend (which
// covers the DPMS timer as well). The server lifts the hold by itself should the program
// end without releasing it.
#pragma once

// With GLFW started; does nothing without the extension.
void holdOffScreenSaver();
// Lifts the hold; does nothing when none is held. Before GLFW closes its display.
void releaseScreenSaver();
