// The plain path: every frame drawn exactly as the composition describes it, with none
// of the shortcuts that save time while keeping every pixel. VORLUND_PLAIN=1 in the
// environment chooses it, so that the two can be compared byte for byte.
#pragma once

// True when VORLUND_PLAIN is set to anything but "" or "0"; read once.
bool plainPath();

// glFinish on the plain path. The shortcuts leave it out: GL orders the work itself, and
// nothing the CPU does in between reads what the GPU draws.
void finishOnPlainPath();
