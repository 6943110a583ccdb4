// Start-up, the loop and teardown of the demo, in the order the parts depend on.
#pragma once

#include "app/command_line.h"

// Runs the demo as the command line asks; returns the process exit code.
int runDemo(const CommandLine& options);

// The GL state that holds for the whole run (blending, smoothing, point sizes).
void setGlobalGlState();
