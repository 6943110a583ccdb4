// The window's key mapping: GLFW's keys as Windows' virtual-key codes, the numbers the
// demo's key table is indexed by.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "platform/gl_window.h"

namespace {

// Windows' virtual-key codes (winuser.h), the numbers `demo.input.keys` is indexed by, for
// the keys the window reports; letters and digits are their upper-case characters.
constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_LEFT = 0x25, VK_UP = 0x26,
              VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_NUMPAD0 = 0x60, VK_F1 = 0x70;

// GLFW keys first..last become the codes from `code` on.
struct KeyRange {
  int first, last, code;
};
constexpr KeyRange windowsKeys[] = {
    {GLFW_KEY_A, GLFW_KEY_Z, 'A'},
    {GLFW_KEY_0, GLFW_KEY_9, '0'},
    {GLFW_KEY_F1, GLFW_KEY_F24, VK_F1},
    {GLFW_KEY_KP_0, GLFW_KEY_KP_9, VK_NUMPAD0},
    {GLFW_KEY_ESCAPE, GLFW_KEY_ESCAPE, VK_ESCAPE},
    {GLFW_KEY_SPACE, GLFW_KEY_SPACE, VK_SPACE},
    {GLFW_KEY_ENTER, GLFW_KEY_ENTER, VK_RETURN},
    {GLFW_KEY_KP_ENTER, GLFW_KEY_KP_ENTER, VK_RETURN},
    {GLFW_KEY_TAB, GLFW_KEY_TAB, VK_TAB},
    {GLFW_KEY_BACKSPACE, GLFW_KEY_BACKSPACE, VK_BACK},
    {GLFW_KEY_LEFT, GLFW_KEY_LEFT, VK_LEFT},
    {GLFW_KEY_UP, GLFW_KEY_UP, VK_UP},
    {GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, VK_RIGHT},
    {GLFW_KEY_DOWN, GLFW_KEY_DOWN, VK_DOWN},
    {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_LEFT_SHIFT, VK_SHIFT},
    {GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_RIGHT_SHIFT, VK_SHIFT},
    {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_LEFT_CONTROL, VK_CONTROL},
    {GLFW_KEY_RIGHT_CONTROL, GLFW_KEY_RIGHT_CONTROL, VK_CONTROL},
    {GLFW_KEY_LEFT_ALT, GLFW_KEY_LEFT_ALT, VK_MENU},
    {GLFW_KEY_RIGHT_ALT, GLFW_KEY_RIGHT_ALT, VK_MENU},
};

int windowsCodeOf(int glfwKey) {
  for (const KeyRange& r : windowsKeys) {
    if (glfwKey >= r.first && glfwKey <= r.last) return r.code + (glfwKey - r.first);
  }
  return -1;
}

}  // namespace

// Every key GLFW can report, through the window's mapping, against Windows' own codes: each
// key of the table gets Windows' number for it (Escape 27, the one the loop looks for), and
// no other key lands on an entry of `keys`.
TEST(KeyMapping, EveryGlfwKeyBecomesItsWindowsCodeOrNone) {
  for (int key = GLFW_KEY_UNKNOWN; key <= GLFW_KEY_LAST; ++key) {
    EXPECT_EQ(virtualKeyFromGlfw(key), windowsCodeOf(key)) << "GLFW key " << key;
  }
  // The ranges end where Windows' do.
  EXPECT_EQ(windowsCodeOf(GLFW_KEY_Z), 0x5A);
  EXPECT_EQ(windowsCodeOf(GLFW_KEY_F24), 0x87) << "VK_F24";
  EXPECT_EQ(windowsCodeOf(GLFW_KEY_KP_9), 0x69) << "VK_NUMPAD9";
}
