/*
 * Starts GLFW for the listing and sets a flag, so that ending the listing terminates GLFW only
 * when this code started it. The listing takes the monitor's full mode list, or its current
 * desktop mode when that list is empty. Any failure stops GLFW before returning.
 */
#include "platform/video_modes.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

bool started = false;

VideoMode fromGlfw(const GLFWvidmode& mode) {
  return VideoMode{mode.width, mode.height, mode.redBits, mode.greenBits, mode.blueBits, mode.refreshRate};
}

// GLFW's description of its latest error, or the fallback when it has none.
std::string lastGlfwError(const char* fallback) {
  const char* description = nullptr;
  glfwGetError(&description);
  return description != nullptr ? description : fallback;
}

}  // namespace

bool beginVideoModeListing(std::vector<VideoMode>& modes, std::string& reason) {
  modes.clear();
  if (!glfwInit()) {
    reason = lastGlfwError("GLFW cannot start");
    return false;
  }
  started = true;
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor != nullptr) {
    modes = primaryMonitorModes();
    if (modes.empty()) {
      const GLFWvidmode* desktop = glfwGetVideoMode(monitor);
      if (desktop != nullptr) modes.push_back(fromGlfw(*desktop));
    }
  }
  if (modes.empty()) {
    reason = monitor == nullptr ? "no monitor found" : lastGlfwError("the monitor reports no video mode");
    // Stopping GLFW here means a false return never leaves it running.
    endVideoModeListing();
    return false;
  }
  return true;
}

void endVideoModeListing() {
  if (!started) return;
  glfwTerminate();
  started = false;
}

std::vector<VideoMode> primaryMonitorModes() {
  std::vector<VideoMode> modes;
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr) return modes;
  int count = 0;
  const GLFWvidmode* list = glfwGetVideoModes(monitor, &count);
  // A null list gives an empty result, whatever `count` holds.
  for (int i = 0; list != nullptr && i < count; ++i) modes.push_back(fromGlfw(list[i]));
  return modes;
}
