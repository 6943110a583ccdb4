// The window on GLFW: a compatibility-profile context, events mapped to the loop's
// state, and full screen on the primary monitor.
#include "platform/gl_window.h"

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal_error.h"
#include "core/warning.h"
#include "platform/fullscreen_mode.h"
#include "platform/video_modes.h"
#include "platform/window_system.h"
#include "platform/screen_saver.h"
#include "platform/window_loss.h"

namespace {

constexpr const char* windowTitle = "Vorlund";
constexpr int requiredMajor = 4;
constexpr int requiredMinor = 2;

GLFWwindow* window = nullptr;
bool glfwStarted = false;
bool glReady = false;
bool quitMessage = false;
bool eventHandled = false;
bool fullscreenShown = false;
float renderScale = 1.0f;
IVec2 pixelSize{1, 1};

void onGlfwError(int code, const char* description) {
  warn("GLFW error %d: %s", code, description);
}

void onClose(GLFWwindow*) {
  quitMessage = true;
  eventHandled = true;
}

void onKey(GLFWwindow*, int key, int, int action, int) {
  if (action != GLFW_PRESS && action != GLFW_REPEAT) return;  // key-up does nothing
  const int vk = virtualKeyFromGlfw(key);
  if (vk >= 0) demo.input.keys[vk & 0xFF] = true;
  demo.input.keyPressed = true;
  eventHandled = true;
}

void onIconify(GLFWwindow*, int iconified) {
  demo.input.active = (iconified == GLFW_FALSE);
  eventHandled = true;
}

void onFramebufferSize(GLFWwindow*, int width, int height) {
  onResize(width, height);
  eventHandled = true;
}

[[noreturn]] void failAfterRelease(const char* message) {
  closeWindow();
  fatalError(1, "ERROR", message);
}

}  // namespace

int virtualKeyFromGlfw(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return 'A' + (key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return '0' + (key - GLFW_KEY_0);
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F24) return 0x70 + (key - GLFW_KEY_F1);
  if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return 0x60 + (key - GLFW_KEY_KP_0);
  switch (key) {
    case GLFW_KEY_ESCAPE: return 27;
    case GLFW_KEY_SPACE: return 32;
    case GLFW_KEY_ENTER: return 13;
    case GLFW_KEY_KP_ENTER: return 13;
    case GLFW_KEY_TAB: return 9;
    case GLFW_KEY_BACKSPACE: return 8;
    case GLFW_KEY_LEFT: return 37;
    case GLFW_KEY_UP: return 38;
    case GLFW_KEY_RIGHT: return 39;
    case GLFW_KEY_DOWN: return 40;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT: return 16;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: return 17;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT: return 18;
    default: return -1;
  }
}

void onResize(int width, int height) {
  pixelSize = {std::max(width, 1), std::max(height, 1)};
  const auto scaled = [](int pixels) {
    return pixels == 0 ? 1.0f : std::max(1.0f, static_cast<float>(std::lround(pixels * renderScale)));
  };
  Vec2& size = demo.resolution;
  size.x = scaled(width);
  size.y = scaled(height);
  if (glReady) glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

float windowRenderScale() { return renderScale; }

IVec2 windowPixelSize() { return pixelSize; }

bool windowGlReady() { return glReady; }

void openWindow(int width, int height, DemoSettings& settings, WindowOptions options) {
  startWindowSystem();  // says why on failure, in one line
  glfwSetErrorCallback(onGlfwError);
  glfwStarted = true;
  renderScale = settings.renderScale;

  GLFWmonitor* monitor = nullptr;
  if (settings.fullscreen) {
    monitor = glfwGetPrimaryMonitor();
    const std::vector<VideoMode> modes = primaryMonitorModes();
    const VideoMode* mode = chooseFullscreenMode(modes, width, height, settings.refreshRate);
    if (mode == nullptr) {
      const bool windowed = askYesNo(
          "Ulvaro",
          "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?", true);
      if (!windowed) {
        fatalError(1, "ERROR", "Program Will Now Close.");
      }
      settings.fullscreen = false;
      monitor = nullptr;
    } else {
      glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
    }
  }

  // The fixed pixel format: RGBA colour, 16-bit depth, double buffered, nothing else.
  glfwWindowHint(GLFW_RED_BITS, 8);
  glfwWindowHint(GLFW_GREEN_BITS, 8);
  glfwWindowHint(GLFW_BLUE_BITS, 8);
  glfwWindowHint(GLFW_ALPHA_BITS, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 16);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once placed at the top left
  // A window that is never shown needs no frame. Windows would also widen a framed one to
  // the width of its title bar, and a small screenshot would come out larger than asked.
  glfwWindowHint(GLFW_DECORATED, options.hidden ? GLFW_FALSE : GLFW_TRUE);
  // Full screen stays until the viewer ends the demo, as a switched display mode does. (GLFW
  // would minimize it whenever it loses the focus, which an X server without a window
  // manager refuses with an error line, at every start.)
  glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
  glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, options.debugContext ? GLFW_TRUE : GLFW_FALSE);
  window = glfwCreateWindow(width, height, windowTitle, monitor, nullptr);
  if (window == nullptr) failAfterRelease("Window Creation Error.");
  watchForWindowLoss(window);
  fullscreenShown = monitor != nullptr;
  if (fullscreenShown) {
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);  // nothing over the picture
  } else {
    glfwSetWindowPos(window, 0, 0);
  }

  glfwMakeContextCurrent(window);
  if (glfwGetCurrentContext() != window) failAfterRelease("Can't Activate The GL Rendering Context.");

  const int version = epoxy_gl_version();
  if (version <= 0) fatalErrorOnConsole(1, "ERROR", "the GL entry points could not be loaded");
  const int major = version / 10;
  const int minor = version % 10;
  if (major < requiredMajor || (major == requiredMajor && minor < requiredMinor)) {
    fatalError(1, "ERROR: GPU incompatibility",
               "Your GPU need to be able to handle OpenGL version [" + std::to_string(requiredMajor) + "." +
                   std::to_string(requiredMinor) + "]\r\n\r\n" + "Your current GPU is compatible with version [" +
                   std::to_string(major) + "." + std::to_string(minor) + "].");
  }

  glClearColor(0, 0, 0, 1);
  glDisable(GL_DEPTH_TEST);
  glfwSwapInterval(1);

  glfwSetWindowCloseCallback(window, onClose);
  glfwSetKeyCallback(window, onKey);
  glfwSetWindowIconifyCallback(window, onIconify);
  glfwSetFramebufferSizeCallback(window, onFramebufferSize);

  if (!options.hidden) {
    glfwShowWindow(window);
    glfwFocusWindow(window);
    holdOffScreenSaver();  // a viewer is watching, with no input
  }
  int framebufferWidth = width;
  int framebufferHeight = height;
  glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
  onResize(framebufferWidth, framebufferHeight);
  glReady = true;
}

void closeWindow() {
  glReady = false;
  releaseScreenSaver();
  if (window != nullptr) {
    windowTeardownStarts();
    // Leaving full screen restores the desktop's mode.
    if (glfwGetCurrentContext() == window) glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(window);
    window = nullptr;
  }
  fullscreenShown = false;
  if (glfwStarted) {
    glfwTerminate();
    glfwStarted = false;
  }
  stopWatchingForWindowLoss();  // a lost window's own teardown requests fail up to here
}

bool pumpWindowEvents() {
  eventHandled = false;
  glfwPollEvents();
  return eventHandled || windowLost();
}

void waitForWindowEvents(double timeoutSeconds) { glfwWaitEventsTimeout(timeoutSeconds); }

bool quitPosted() { return quitMessage || windowLost(); }

void swapWindowBuffers() {
  if (window != nullptr) glfwSwapBuffers(window);
}
