// The window system under the dialog's mode list and the demo window (GLFW).
#pragma once

// Starts it (again, after an earlier stop). Without it the program can do nothing, so a
// failure ends the process: the window's class-registration message with the reason,
// "no display" when there is none, as one line and exit code 1. No box: a display to
// show one on is what is missing.
void startWindowSystem();
