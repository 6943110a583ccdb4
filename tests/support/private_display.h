// A private X server (Xvfb) for tests that drive real windows, so they never meet the
// windows of tests running beside them, and the few X requests such tests need. Mouse
// and keyboard input go through xdotool, as a person's would.
#pragma once

#include <string>
#include <vector>

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool overrideRedirect = false;  // GLFW's full screen without a window manager
};

class PrivateDisplay {
 public:
  PrivateDisplay(int width, int height);  // starts Xvfb; check ready()
  ~PrivateDisplay();                      // stops it
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool ready() const { return display_ != nullptr; }
  const std::string& error() const { return error_; }
  // "DISPLAY=:N", for the environment of a child.
  std::string environment() const { return "DISPLAY=" + name_; }

  // The mapped top-level window named exactly `title`, waiting up to the timeout; 0 when none.
  unsigned long waitForWindow(const std::string& title, double timeoutSeconds);
  unsigned long findWindow(const std::string& title);
  WindowGeometry geometry(unsigned long window);

  // What the close box asks of a window: WM_DELETE_WINDOW.
  void requestClose(unsigned long window);
  // A left click at screen coordinates.
  bool click(int x, int y);
  // A key press to the window (it gets the keyboard focus first); keys by X keysym name.
  bool pressKey(unsigned long window, const std::string& key);

  // Whether the pointer shows anything where it is (the cursor image has a visible pixel).
  bool pointerVisible();
  // The screen saver starts after `seconds` without input; whether it is on now.
  void setScreenSaverTimeout(int seconds);
  bool screenSaverOn();

 private:
  bool xdotool(const std::vector<std::string>& arguments);

  std::string name_;
  std::string error_;
  int serverPid_ = -1;
  void* display_ = nullptr;  // the test's own connection (Display*)
};
