// The demo window destroyed behind the program's back. Windows lets no other program
// destroy it (a close request comes as the close box's message), so there the watch
// only answers that it was not lost.
//
// X11: the demo window destroyed behind the program's back (another program closed it,
// as `xdotool windowclose` does). Xlib's default answer is to print the raw failed
// request and end the process with status 1.
//
// Seen as its DestroyNotify event, whoever reads it, the loss ends the run as the close
// box does, with the usual teardown. But an error on a request that needed the window
// (before the teardown) means the GL driver has taken sizes from that failed request
// for its frame, so the process ends there and then, with one line and status 0. A lost
// connection to the X server ends it there and then too, with one line and status 1. Both
// run the program's last chances first (core/last_chance.h).
#pragma once

struct GLFWwindow;

// From the window's creation until the window system has stopped.
void watchForWindowLoss(GLFWwindow* window);
void stopWatchingForWindowLoss();
// From here on errors about the window come from its own teardown and are ignored.
void windowTeardownStarts();

// True once the window's destruction was seen.
bool windowLost();
