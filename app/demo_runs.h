// The ways the demo can run once everything is built: live with the music, or offline
// with a clock of exactly 1/60 s per frame.
#pragma once

#include <string>

#include "app/command_line.h"
#include "app/demo_content.h"

// Plays until Escape, the close box, --seconds or (without looping) the end of the music.
int runLive(Registries& registries, const CommandLine& options);

// Renders from 0 up to `seconds` and writes the frame shown then as a PNG.
int runScreenshot(Registries& registries, double seconds, const std::string& file);

// Prints milliseconds per frame for each scene and for the composed frame.
int runBench(DemoContent& content);
