/*
 * Runs a private Xvfb server for a test and drives windows on it. The constructor forks Xvfb with
 * -displayfd, reads the display number it writes back over a pipe, then opens an Xlib connection;
 * every query gives an empty, zero or false result when that connection is missing. Window lookup,
 * geometry, pixels, screen-saver and cursor queries go through Xlib directly, while pointer and
 * keyboard input runs xdotool with environment(). stopServer closes the connection, then stops the
 * server with SIGTERM and, if that fails, SIGKILL.
 */
#include "support/private_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "support/run_program.h"

namespace {

// Seconds each xdotool run is given before runTool kills it.
constexpr double toolTimeout = 5.0;

// The display is kept as void*, so this cast gives Xlib its own type back.
Display* dpy(void* display) { return static_cast<Display*>(display); }

// X errors for windows that vanish between two requests are expected here, not fatal.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

std::string windowName(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  // XFetchName reads the window's WM_NAME; a window with no name gives an empty string.
  if (XFetchName(display, window, &name) && name != nullptr) {
    result = name;
    XFree(name);
  }
  return result;
}

// Searches only the direct children of parent and returns the first viewable one whose name
// matches exactly, or 0 if none matches.
Window findByName(Display* display, Window parent, const std::string& title) {
  Window root = 0;
  Window parentOut = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    // Skips windows that are unmapped, and windows that vanished between the tree query and this
    // call.
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (windowName(display, children[i]) == title) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

PrivateDisplay::PrivateDisplay(int width, int height) {
  int fds[2];
  // On any failure below, error_ says why and the object holds no usable display.
  if (pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  serverPid_ = fork();
  if (serverPid_ == 0) {
    close(fds[0]);
    // Its own process group, separate from the test's.
    setpgid(0, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    // -displayfd makes Xvfb choose a free display and write its number to the pipe; -noreset keeps
    // the server from resetting when its last client disconnects.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent drops its write end, so the read sees end of file if Xvfb dies without writing.
  close(fds[1]);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // Waits in 100 ms slices, up to 10 s in total.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    // End of file or a read error stops the loop with whatever digits arrived so far.
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // No digits means Xvfb never became ready; with "1\n", for example, the name becomes ":1".
  if (number.empty()) {
    error_ = "Xvfb did not start (is the xvfb package installed?)";
    return;
  }
  name_ = ":" + number;
  // The handler is process-wide and is set before the first request can fail.
  XSetErrorHandler(ignoreXError);
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) error_ = "cannot connect to Xvfb on " + name_;
}

PrivateDisplay::~PrivateDisplay() { stopServer(); }

void PrivateDisplay::stopServer() {
  if (display_ != nullptr) XCloseDisplay(dpy(display_));
  display_ = nullptr;
  if (serverPid_ > 0) {
    kill(serverPid_, SIGTERM);
    int status = 0;
    // Up to 100 checks 20 ms apart, about 2 s, for SIGTERM to take effect.
    for (int i = 0; i < 100 && waitpid(serverPid_, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running after that, so it is killed and reaped with a blocking wait.
    if (waitpid(serverPid_, &status, WNOHANG) == 0) {
      kill(serverPid_, SIGKILL);
      waitpid(serverPid_, &status, 0);
    }
  }
  // A second call, such as the destructor after an explicit stop, does nothing.
  serverPid_ = -1;
}

unsigned long PrivateDisplay::findWindow(const std::string& title) {
  if (display_ == nullptr) return 0;
  Display* display = dpy(display_);
  // Only top-level windows, the direct children of the root, are searched.
  return findByName(display, DefaultRootWindow(display), title);
}

unsigned long PrivateDisplay::waitForWindow(const std::string& title, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // The do-while looks at least once, even with a zero timeout; it polls every 50 ms and gives 0
  // at the deadline.
  do {
    if (const unsigned long window = findWindow(title)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return 0;
}

WindowGeometry PrivateDisplay::geometry(unsigned long window) {
  // Left with its defaults if the window cannot be queried.
  WindowGeometry g;
  if (display_ == nullptr) return g;
  Display* display = dpy(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return g;
  Window child = 0;
  // Gives the window's origin in root coordinates, so the position is right even for a nested
  // window.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &g.x, &g.y, &child);
  g.width = attributes.width;
  g.height = attributes.height;
  g.overrideRedirect = attributes.override_redirect != 0;
  return g;
}

void PrivateDisplay::requestClose(unsigned long window) {
  if (display_ == nullptr) return;
  Display* display = dpy(display_);
  XEvent event{};
  // The same WM_DELETE_WINDOW request a window manager sends for a close button; the program
  // itself decides what to do with it.
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // Flushes so the event goes out now, without waiting for a reply.
  XFlush(display);
}

bool PrivateDisplay::xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // True only when xdotool exits with 0; a run killed after toolTimeout gives 137 and so false.
  return runTool(command, {environment()}, toolTimeout) == 0;
}

bool PrivateDisplay::click(int x, int y) {
  // Button 1 is the left button.
  return xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

bool PrivateDisplay::drag(int fromX, int fromY, int toX, int toY, const std::string& heldKey) {
  std::vector<std::string> command{"mousemove", std::to_string(fromX), std::to_string(fromY)};
  // The key stays held for the whole drag and is released after the button.
  if (!heldKey.empty()) command.insert(command.end(), {"keydown", heldKey});
  command.push_back("mousedown");
  command.push_back("1");
  // Four intermediate moves let the program see motion; with integer division, a drag from x = 0
  // to 10 passes 2, 5, 7 and ends exactly on 10.
  constexpr int steps = 4;
  for (int step = 1; step <= steps; ++step) {
    command.push_back("mousemove");
    command.push_back(std::to_string(fromX + (toX - fromX) * step / steps));
    command.push_back(std::to_string(fromY + (toY - fromY) * step / steps));
  }
  command.push_back("mouseup");
  command.push_back("1");
  if (!heldKey.empty()) command.insert(command.end(), {"keyup", heldKey});
  return xdotool(command);
}

bool PrivateDisplay::wheel(int x, int y, int notches) {
  // X reports the wheel as buttons 4 (away) and 5 (towards).
  return xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
                  std::to_string(notches < 0 ? -notches : notches), notches > 0 ? "4" : "5"});
}

bool PrivateDisplay::pressKey(unsigned long window, const std::string& key) {
  // The key is sent only if focusing succeeded, because && stops at the first failure.
  return xdotool({"windowfocus", std::to_string(window)}) && xdotool({"key", key});
}

bool PrivateDisplay::pointerVisible() {
  if (display_ == nullptr) return false;
  XFixesCursorImage* image = XFixesGetCursorImage(dpy(display_));
  if (image == nullptr) return false;
  bool visible = false;
  // Cursor pixels are ARGB with alpha in bits 24..31; a cursor whose pixels are all fully
  // transparent counts as hidden.
  for (int i = 0; i < image->width * image->height && !visible; ++i) visible = (image->pixels[i] >> 24) != 0;
  XFree(image);
  return visible;
}

void PrivateDisplay::setScreenSaverTimeout(int seconds) {
  if (display_ == nullptr) return;
  // A timeout of 0 turns the screen saver off; XSync waits until the server has applied the
  // change, so queries made next see it.
  XSetScreenSaver(dpy(display_), seconds, 0, PreferBlanking, AllowExposures);
  XSync(dpy(display_), False);
}

bool PrivateDisplay::screenSaverOn() {
  if (display_ == nullptr) return false;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (info == nullptr) return false;
  // A failed query counts as off.
  const bool on = XScreenSaverQueryInfo(dpy(display_), DefaultRootWindow(dpy(display_)), info) &&
                  info->state == ScreenSaverOn;
  XFree(info);
  return on;
}

bool PrivateDisplay::destroyWindow(unsigned long window) {
  return xdotool({"windowclose", std::to_string(window)});
}

void PrivateDisplay::setMinimised(unsigned long window, bool minimised) {
  if (display_ == nullptr) return;
  Display* display = dpy(display_);
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  // Format-32 property data goes to Xlib as an array of long: the state, then no icon window.
  const long state[2] = {minimised ? IconicState : NormalState, None};
  XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(state),
                  2);
  XFlush(display);
}

std::vector<unsigned long> PrivateDisplay::pixels(unsigned long window) {
  if (display_ == nullptr) return {};
  Display* display = dpy(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  // The whole window from its own origin, as a ZPixmap.
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<unsigned long> result;
  result.reserve(static_cast<size_t>(image->width) * image->height);
  for (int y = 0; y < image->height; ++y) {
    // Keeps only the low 24 bits, the RGB of the 24-bit screen, so pixels compare as plain
    // colours.
    for (int x = 0; x < image->width; ++x) result.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return result;
}

bool PrivateDisplay::showsPicture(unsigned long window) {
  const std::vector<unsigned long> picture = pixels(window);
  // Any non-black pixel counts as a picture; an all-black or unreadable window counts as none.
  return std::any_of(picture.begin(), picture.end(), [](unsigned long p) { return p != 0; });
}

bool PrivateDisplay::waitForPicture(unsigned long window, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // Polls every 50 ms and looks at least once, even with a zero timeout.
  do {
    if (showsPicture(window)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

bool PrivateDisplay::waitForStillPicture(unsigned long window, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // Compares snapshots taken 400 ms apart and is true once two in a row match; the first
  // comparison happens only after the first sleep.
  std::vector<unsigned long> before = pixels(window);
  do {
    // Several frames' time even for an instrumented build on a loaded machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::vector<unsigned long> now = pixels(window);
    // An empty snapshot, from a window that is gone or unreadable, never counts as still.
    if (!now.empty() && now == before) return true;
    before = std::move(now);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}
