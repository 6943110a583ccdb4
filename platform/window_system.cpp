/*
 * Starts GLFW and, when that fails, ends the process through fatalErrorOnConsole with exit code 1,
 * giving GLFW's description of the error or a fixed reason when GLFW gives none.
 */
#include "platform/window_system.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <string>

#include "core/fatal_error.h"

void startWindowSystem() {
  if (glfwInit()) return;
  const char* description = nullptr;
  const int code = glfwGetError(&description);
  std::string why = description != nullptr ? description : "the window system does not start";
  // The platform error of a failed start is the connection to the display.
  if (code == GLFW_PLATFORM_ERROR) {
    const char* display = std::getenv("DISPLAY");
    // For a platform error, an unset or empty DISPLAY replaces the reason outright; otherwise "no
    // display: " goes in front of GLFW's own description.
    why = display == nullptr || *display == '\0' ? "no display: DISPLAY is not set" : "no display: " + why;
  }
  fatalErrorOnConsole(1, "ERROR", "Failed To Register The Window Class. (" + why + ")");
}
