// Which of the monitor's video modes a full-screen window asks for.
#pragma once

#include <vector>

#include "platform/video_modes.h"

// The mode at exactly width x height: the one at `refreshRate` when the monitor offers it
// (the start-up dialog's choice), otherwise the one with the highest refresh rate (a size
// given alone, with rate 0). Among modes alike in size and rate, the deepest colour.
// Null when no mode has that size.
const VideoMode* chooseFullscreenMode(const std::vector<VideoMode>& modes, int width, int height, int refreshRate);
