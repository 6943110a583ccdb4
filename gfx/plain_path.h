// The plain path: each frame that is drawn is drawn as the composition describes it, with
// none of the shortcuts that save time while keeping every pixel. VORLUND_PLAIN=1 in the
// environment chooses it, so that the two can be compared byte for byte. (The editor's
// jumps start from their snapshots on either path: a snapshot is exact whichever drew it.)
//
// Each shortcut also holds only while the content it relies on is loaded: the ones that
// depend on what a shader computes ask its program whether it runs the built-in text
// (ShaderProgram::runsBuiltInText), every time they are taken.
#pragma once

// True when VORLUND_PLAIN is set to anything but "" or "0"; read once.
bool plainPath();

// Chooses the path for the rest of the process. Only for tests that draw the same frames
// both ways in one process; the program itself takes the environment's choice.
void choosePlainPathForTests(bool plain);

// glFinish on the plain path. The shortcuts leave it out: GL orders the work itself, and
// nothing the CPU does in between reads what the GPU draws.
void finishOnPlainPath();
