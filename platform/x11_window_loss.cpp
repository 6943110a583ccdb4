#include "platform/window_loss.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GLFW/glfw3native.h>
// The extension interface, for a look at events as they arrive whoever reads them: GLFW
// reads this one and drops it.
#include <X11/Xlibint.h>
// Its min and max macros would break the standard library's headers below.
#undef min
#undef max

#include "core/last_chance.h"
#include "core/warning.h"

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

Display* watchedDisplay = nullptr;
XID watchedWindow = 0;
XID watchedDrawable = 0;  // the GLX window the context draws to
XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIoHandler = nullptr;
WireToEvent previousConverter = nullptr;
bool lost = false;
bool tearingDown = false;

void sayLost() {
  inform("the window was destroyed by another program; ending as if it had been closed");
}

Bool onDestroyNotify(Display* display, XEvent* event, xEvent* wire) {
  const Bool result = previousConverter(display, event, wire);
  if (display == watchedDisplay && event->xdestroywindow.window == watchedWindow && !lost && !tearingDown) {
    lost = true;
    sayLost();
  }
  return result;
}

// Errors about anything else go where they went before (by default: Xlib's message and
// the end of the process).
int onXError(Display* display, XErrorEvent* event) {
  const bool aboutTheWindow = display == watchedDisplay && watchedWindow != 0 &&
                              (event->resourceid == watchedWindow ||
                               (watchedDrawable != 0 && event->resourceid == watchedDrawable));
  if (!aboutTheWindow) return previousHandler != nullptr ? previousHandler(display, event) : 0;
  if (tearingDown) return 0;
  if (!lost) sayLost();
  endProcessAtOnce(0);
}

// The connection itself is gone (the server ended, or the network): nothing can be drawn
// or read any more. Xlib ends the process when this returns, so it never does.
int onIoError(Display* display) {
  warn("the connection to the X server %s was lost; ending", DisplayString(display));
  endProcessAtOnce(1);
}

}  // namespace

void watchForWindowLoss(GLFWwindow* window) {
  watchedDisplay = glfwGetX11Display();
  watchedWindow = glfwGetX11Window(window);
  watchedDrawable = glfwGetGLXWindow(window);
  lost = false;
  tearingDown = false;
  previousHandler = XSetErrorHandler(onXError);
  previousIoHandler = XSetIOErrorHandler(onIoError);
  // The hook lives as long as the connection, which the window system closes on stopping.
  previousConverter = XESetWireToEvent(watchedDisplay, DestroyNotify, onDestroyNotify);
}

void stopWatchingForWindowLoss() {
  if (watchedDisplay == nullptr) return;
  XSetErrorHandler(previousHandler);
  XSetIOErrorHandler(previousIoHandler);
  previousIoHandler = nullptr;
  watchedDisplay = nullptr;
  watchedWindow = 0;
  watchedDrawable = 0;
  previousHandler = nullptr;
}

void windowTeardownStarts() { tearingDown = true; }

bool windowLost() { return lost; }
