// The Win32 start-up dialog, driven from outside as a viewer would: the program runs with no
// arguments, the test finds its window and sends it keys and clicks through the window
// system, then watches what the program does. Other tests' programs share the desktop, so
// a window counts only when it belongs to this test's program.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "launcher/dialog_layout.h"
#include "support/run_program.h"

namespace {

constexpr const wchar_t* dialogCaption = L"Vorlund - Quillstart";

// The program's visible top-level window with the caption, or null.
HWND windowOf(RunningProgram& program, const wchar_t* caption) {
  struct Search {
    DWORD process;
    const wchar_t* caption;
    HWND found;
  } search{static_cast<DWORD>(program.processId()), caption, nullptr};
  if (search.process == 0) return nullptr;
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        if (process != s.process || !IsWindowVisible(window) || std::wstring(text) != s.caption) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitForWindow(const wchar_t* caption, RunningProgram& program, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline && program.running()) {
    if (HWND window = windowOf(program, caption)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// A key as the keyboard would deliver it to the widget with the focus.
void pressKey(HWND dialog, WPARAM key) {
  HWND target = focusOf(dialog);
  if (target == nullptr) target = dialog;
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, 1u | (1u << 30) | (1u << 31));
}

HWND child(HWND dialog, const wchar_t* kind, const wchar_t* text) { return FindWindowExW(dialog, nullptr, kind, text); }

// The widget's place in the dialog's client area.
DialogRect placeOf(HWND dialog, HWND widget) {
  RECT r{};
  GetWindowRect(widget, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

class Win32StartupDialogTest : public ::testing::Test {
 protected:
  HWND start() {
    program_ = std::make_unique<RunningProgram>(VORLUND_BINARY, std::vector<std::string>{});
    return waitForWindow(dialogCaption, *program_, 60);
  }
  // Waits for the program's end; its exit code, or -1 when it had to be killed.
  int exitCode(double seconds = 60) { return program_->waitForExit(seconds) ? program_->result().exitCode : -1; }

  std::unique_ptr<RunningProgram> program_;
};

}  // namespace

TEST_F(Win32StartupDialogTest, ShowsTheWidgetsWhereTheLayoutPutsThem) {
  HWND dialog = start();
  ASSERT_NE(dialog, nullptr) << "no dialog";
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 464);
  EXPECT_EQ(client.bottom, 600);
  const DialogLayout layout = startupDialogLayout(464, 600);
  HWND loop = child(dialog, L"Button", L"Loop");
  HWND fullscreen = child(dialog, L"Button", L"Fullscreen");
  HWND demo = child(dialog, L"Button", L"Demo!");
  HWND quit = child(dialog, L"Button", L"Quit");
  ASSERT_TRUE(loop && fullscreen && demo && quit);
  EXPECT_EQ(placeOf(dialog, loop), layout.loop);
  EXPECT_EQ(placeOf(dialog, fullscreen), layout.fullscreen);
  EXPECT_EQ(placeOf(dialog, demo), layout.demo);
  EXPECT_EQ(placeOf(dialog, quit), layout.quit);
  EXPECT_EQ(SendMessageW(loop, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(fullscreen, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The mode list starts at its first entry, the cut list at "original", the scale at 100 %;
  // each list sits in its row, right of its caption.
  HWND resolution = FindWindowExW(dialog, nullptr, L"ComboBox", nullptr);
  ASSERT_NE(resolution, nullptr);
  HWND cut = FindWindowExW(dialog, resolution, L"ComboBox", nullptr);
  ASSERT_NE(cut, nullptr);
  HWND scale = FindWindowExW(dialog, cut, L"ComboBox", nullptr);
  ASSERT_NE(scale, nullptr);
  EXPECT_GT(SendMessageW(resolution, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(resolution, CB_GETCURSEL, 0, 0), 0);
  const auto selected = [](HWND list) {
    wchar_t text[32] = {};
    SendMessageW(list, CB_GETLBTEXT, SendMessageW(list, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
    return std::wstring(text);
  };
  EXPECT_EQ(selected(cut), L"original");
  EXPECT_EQ(selected(scale), L"100 %");
  EXPECT_EQ(SendMessageW(scale, CB_GETCOUNT, 0, 0), 4);
  const struct {
    HWND list;
    const wchar_t* caption;
    DialogRect row;
  } rows[] = {{resolution, nullptr, layout.resolution}, {cut, L"Cut", layout.cut}, {scale, L"Scale", layout.scale}};
  for (const auto& row : rows) {
    const DialogRect place = placeOf(dialog, row.list);
    EXPECT_EQ(place.y, row.row.y);
    EXPECT_EQ(place.x + place.width, row.row.x + row.row.width);
    if (row.caption == nullptr) continue;
    HWND caption = child(dialog, L"Static", row.caption);
    ASSERT_NE(caption, nullptr) << "no caption";
    const DialogRect captionPlace = placeOf(dialog, caption);
    EXPECT_EQ(captionPlace.x, row.row.x);
    EXPECT_EQ(captionPlace.y, row.row.y);
    EXPECT_LE(captionPlace.x + captionPlace.width, place.x) << "the caption overlaps its list";
  }
  EXPECT_EQ(focusOf(dialog), demo) << "Demo! has the focus";
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(exitCode(), 0);
}

TEST_F(Win32StartupDialogTest, TabWalksTheWidgetsTopToBottom) {
  HWND dialog = start();
  ASSERT_NE(dialog, nullptr) << "no dialog";
  HWND resolution = FindWindowExW(dialog, nullptr, L"ComboBox", nullptr);
  HWND cut = FindWindowExW(dialog, resolution, L"ComboBox", nullptr);
  const std::vector<HWND> order = {child(dialog, L"Button", L"Quit"), child(dialog, L"Button", L"Loop"),
                                   child(dialog, L"Button", L"Fullscreen"), resolution, cut,
                                   FindWindowExW(dialog, cut, L"ComboBox", nullptr), child(dialog, L"Button", L"Demo!")};
  for (std::size_t i = 0; i < order.size(); ++i) {
    pressKey(dialog, VK_TAB);
    HWND focus = nullptr;
    for (int tries = 0; tries < 100 && focus != order[i]; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      focus = focusOf(dialog);
    }
    EXPECT_EQ(focus, order[i]) << "after " << i + 1 << " Tabs";
  }
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(exitCode(), 0);
}

// Escape, "Quit" and the close box end the program with 0, and no demo window opens on the
// way out.
TEST_F(Win32StartupDialogTest, EveryWayOutButDemoEndsWithoutTheDemo) {
  const struct {
    const char* what;
    void (*leave)(HWND);
  } ways[] = {
      {"Escape", [](HWND dialog) { pressKey(dialog, VK_ESCAPE); }},
      {"Quit", [](HWND dialog) { PostMessageW(child(dialog, L"Button", L"Quit"), BM_CLICK, 0, 0); }},
      {"the close box", [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    HWND dialog = start();
    ASSERT_NE(dialog, nullptr) << "no dialog";
    way.leave(dialog);
    EXPECT_EQ(waitForWindow(L"Vorlund", *program_, 60), nullptr) << "a demo window opened";
    EXPECT_EQ(exitCode(), 0);
  }
}

// Enter starts the demo from any widget but an open list; unchecked Fullscreen gives a
// framed window of the chosen mode's width (Windows keeps a framed window's height within
// the screen, and the largest mode is the screen's size), and the chosen scale is the one
// the demo draws at.
TEST_F(Win32StartupDialogTest, EnterStartsTheDemoInAWindowOfTheChosenSize) {
  HWND dialog = start();
  ASSERT_NE(dialog, nullptr) << "no dialog";
  HWND fullscreen = child(dialog, L"Button", L"Fullscreen");
  SendMessageW(fullscreen, BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageW(fullscreen, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  HWND resolution = FindWindowExW(dialog, nullptr, L"ComboBox", nullptr);
  wchar_t entry[64] = {};
  SendMessageW(resolution, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
  int width = 0;
  int height = 0;
  ASSERT_EQ(swscanf(entry, L"%dx%d", &width, &height), 2) << "entry 0 reads " << entry;
  HWND scale = FindWindowExW(dialog, FindWindowExW(dialog, resolution, L"ComboBox", nullptr), L"ComboBox", nullptr);
  ASSERT_NE(SendMessageW(scale, CB_SETCURSEL, 2, 0), CB_ERR);
  pressKey(dialog, VK_RETURN);
  HWND demo = waitForWindow(L"Vorlund", *program_, 60);
  ASSERT_NE(demo, nullptr) << "Enter started no demo";
  RECT client{};
  GetClientRect(demo, &client);
  EXPECT_EQ(client.right, width);
  EXPECT_LE(client.bottom, height);
  EXPECT_GT(client.bottom, height / 2);
  EXPECT_NE(GetWindowLongW(demo, GWL_STYLE) & WS_CAPTION, 0) << "full screen, not a window";
  PostMessageW(demo, WM_CLOSE, 0, 0);
  EXPECT_EQ(exitCode(), 0);
  EXPECT_NE(program_->result().err.find("drawing at 50 % of the window's size"), std::string::npos)
      << program_->result().err;
}
