// The primary monitor's video modes, for the start-up dialog's resolution list. GLFW is
// started only for the listing and stopped again before the demo window opens.
#pragma once

#include <string>
#include <vector>

struct VideoMode {
  int width = 0;
  int height = 0;
  int redBits = 0;
  int greenBits = 0;
  int blueBits = 0;
  int refreshRate = 0;
};

// Starts GLFW and copies the primary monitor's modes in GLFW's order (ascending colour
// depth, area, width, refresh rate). A monitor that reports no modes offers its current
// desktop mode. Returns false, with a reason and GLFW stopped again, when GLFW cannot
// start or no mode can be found at all.
bool beginVideoModeListing(std::vector<VideoMode>& modes, std::string& reason);

// Stops GLFW; does nothing when the listing did not start it.
void endVideoModeListing();

// The primary monitor's modes in GLFW's order, with GLFW already started; empty when
// there is no monitor.
std::vector<VideoMode> primaryMonitorModes();
