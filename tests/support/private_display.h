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
  ~PrivateDisplay();                      // stops it (stopServer())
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
  // A left-button drag from one point to another through a few points between, with a
  // key held down the while when one is named (by X keysym name: "shift", "alt").
  bool drag(int fromX, int fromY, int toX, int toY, const std::string& heldKey = "");
  // Turns of the mouse wheel at a point: positive away from the user (zooms in), negative towards.
  bool wheel(int x, int y, int notches);
  // A key press to the window (it gets the keyboard focus first); keys by X keysym name.
  bool pressKey(unsigned long window, const std::string& key);
  // What `xdotool windowclose` does: destroys the window from outside its program.
  bool destroyWindow(unsigned long window);
  // What the end of an X session does to the programs still on it: the server goes away
  // (the test's own connection first). Nothing else works on the display afterwards.
  void stopServer();
  // What a window manager does to a window it minimises or restores: its WM_STATE.
  void setMinimised(unsigned long window, bool minimised);
  // True when the window shows anything but black: its program has drawn a frame.
  bool showsPicture(unsigned long window);
  // Waits up to the timeout for the window to show a picture.
  bool waitForPicture(unsigned long window, double timeoutSeconds);
  // Waits up to the timeout for the window's picture to stand still (its program stopped
  // drawing, say once it has seen itself minimised).
  bool waitForStillPicture(unsigned long window, double timeoutSeconds);

  // Whether the pointer shows anything where it is (the cursor image has a visible pixel).
  bool pointerVisible();
  // The screen saver starts after `seconds` without input; whether it is on now.
  void setScreenSaverTimeout(int seconds);
  bool screenSaverOn();

 private:
  bool xdotool(const std::vector<std::string>& arguments);
  // The window's pixels as the server has them; empty when it cannot be read.
  std::vector<unsigned long> pixels(unsigned long window);

  std::string name_;
  std::string error_;
  int serverPid_ = -1;
  void* display_ = nullptr;  // the test's own connection (Display*)
};
