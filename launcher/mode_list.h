// The start-up dialog's resolution list: one entry per video mode, in the reverse of GLFW's
// order so the first entry is the largest mode at the highest rate. Every mode gets an
// entry; two modes that differ only in colour depth read the same.
#pragma once

#include <string>
#include <vector>

#include "platform/video_modes.h"

// "1920x1080 60hz"; "1920x1080" when the rate is unknown (0).
std::string modeEntryText(const VideoMode& mode);

// Entry texts, entry p showing modes[count - 1 - p].
std::vector<std::string> modeListEntries(const std::vector<VideoMode>& modes);

// The mode shown at entry p; modes must not be empty, entries out of range are clamped.
const VideoMode& modeForEntry(const std::vector<VideoMode>& modes, int entry);
