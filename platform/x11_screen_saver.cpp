/*
 * Suspends the X screen saver through the screen saver extension on GLFW's display, and lifts the
 * suspension again. heldOn records the display the hold was taken on, so a second hold does
 * nothing, a release without a hold does nothing, and the release goes to the same display.
 */
#include "platform/screen_saver.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/extensions/scrnsaver.h>

namespace {

Display* heldOn = nullptr;

// Suspending needs version 1.1 of the extension.
bool canSuspend(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  // Both the extension and version 1.1 or later are required: 1.0 fails, while 1.1 and 2.0 pass.
  return XScreenSaverQueryExtension(display, &eventBase, &errorBase) &&
         XScreenSaverQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 1));
}

}  // namespace

void holdOffScreenSaver() {
  if (heldOn != nullptr) return;
  Display* display = glfwGetX11Display();
  if (display == nullptr || !canSuspend(display)) return;
  XScreenSaverSuspend(display, True);
  // XFlush sends the request at once instead of leaving it in Xlib's buffer until the next one.
  XFlush(display);
  heldOn = display;
}

void releaseScreenSaver() {
  if (heldOn == nullptr) return;
  XScreenSaverSuspend(heldOn, False);
  XFlush(heldOn);
  heldOn = nullptr;
}
