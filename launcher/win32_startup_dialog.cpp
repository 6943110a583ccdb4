// The start-up dialog on Win32, with the same widgets, texts, colours, layout and keys as
// the FLTK one: the picture fills the window behind the widgets; Loop and Fullscreen
// (checked), the resolution list, "Cut" and "Scale" with their lists, "Demo!" (green) above
// "Quit" (red).
// Tab walks the widgets top to bottom, Enter starts the demo wherever the focus is (an open
// list keeps it to pick the entry), Escape and the close box quit. GLFW is started first,
// only to list the video modes, and stopped once the viewer has chosen.
//
// The checkboxes and the caption let the picture show through: their background brush is
// the picture itself, lined up with where each sits in the window.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/warning.h"
#include "core/win32_text.h"
#include "launcher/dialog_layout.h"
#include "launcher/dialog_picture.h"
#include "launcher/mode_list.h"
#include "launcher/scale_choices.h"
#include "launcher/startup_dialog.h"
#include "platform/video_modes.h"

namespace {

constexpr int dialogWidth = 464;
constexpr int dialogHeight = 600;
constexpr const wchar_t* caption = L"Vorlund - Quillstart";
constexpr const wchar_t* windowClass = L"VorlundStartupDialog";
// Room inside a row for the caption of its list ("Cut", "Scale"), left of the list.
constexpr int captionWidth = 46;

enum ControlId : int {
  DemoId = IDOK,  // what Enter sends
  QuitId = IDCANCEL,  // what Escape sends
  LoopId = 100,
  FullscreenId,
  ResolutionId,
  CutCaptionId,
  CutId,
  ScaleCaptionId,
  ScaleId,
};

struct Dialog {
  bool result = false;
  bool closed = false;
  HBITMAP picture = nullptr;
  HBRUSH pictureBrush = nullptr;
  HFONT font = nullptr;
  HWND loop = nullptr;
  HWND fullscreen = nullptr;
  HWND resolution = nullptr;
  HWND cut = nullptr;
  HWND scale = nullptr;
  HWND focus = nullptr;  // kept while another window is active, as a dialog box keeps it
  // The choices, read as the window closes (its widgets go with it).
  bool loopChecked = true;
  bool fullscreenChecked = true;
  int resolutionEntry = 0;
  int cutEntry = 0;
  int scaleEntry = 0;
};

void readChoices(Dialog& dialog) {
  dialog.loopChecked = SendMessageW(dialog.loop, BM_GETCHECK, 0, 0) == BST_CHECKED;
  dialog.fullscreenChecked = SendMessageW(dialog.fullscreen, BM_GETCHECK, 0, 0) == BST_CHECKED;
  dialog.resolutionEntry = std::max(0, static_cast<int>(SendMessageW(dialog.resolution, CB_GETCURSEL, 0, 0)));
  dialog.cutEntry = static_cast<int>(SendMessageW(dialog.cut, CB_GETCURSEL, 0, 0));
  dialog.scaleEntry = static_cast<int>(SendMessageW(dialog.scale, CB_GETCURSEL, 0, 0));
}

// Every way out closes the window, which ends the message loop.
void closeWith(HWND window, Dialog& dialog, bool result) {
  readChoices(dialog);
  dialog.result = result;
  DestroyWindow(window);
}

// The picture as a top-down 24-bit DIB section (BGR rows padded to four bytes).
HBITMAP pictureBitmap(const RgbPicture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  const int stride = (picture.width * 3 + 3) & ~3;
  auto* rows = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* from = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 3];
      std::uint8_t* to = rows + static_cast<std::size_t>(y) * stride + x * 3;
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  return bitmap;
}

void paintPicture(HWND window, const Dialog& dialog) {
  PAINTSTRUCT paint;
  HDC target = BeginPaint(window, &paint);
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ old = SelectObject(source, dialog.picture);
  BitBlt(target, 0, 0, dialogWidth, dialogHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  EndPaint(window, &paint);
}

// "Demo!" and "Quit" in their colours, the focused one with the usual dotted frame.
void drawButton(const DRAWITEMSTRUCT& item) {
  const bool demo = item.CtlID == DemoId;
  const COLORREF colour = demo ? RGB(0, 128, 0) : RGB(255, 0, 0);
  RECT r = item.rcItem;
  HBRUSH fill = CreateSolidBrush(colour);
  FillRect(item.hDC, &r, fill);
  DeleteObject(fill);
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  DrawEdge(item.hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, RGB(0, 0, 0));
  if (pressed) OffsetRect(&r, 1, 1);
  DrawTextW(item.hDC, demo ? L"Demo!" : L"Quit", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
}

LRESULT CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_ERASEBKGND:
      return 1;  // the picture covers everything
    case WM_PAINT:
      if (dialog != nullptr) {
        paintPicture(window, *dialog);
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      if (dialog != nullptr && dialog->pictureBrush != nullptr) {
        // The picture behind the control, lined up with the control's place.
        const auto control = reinterpret_cast<HWND>(lParam);
        const auto hdc = reinterpret_cast<HDC>(wParam);
        POINT origin{0, 0};
        MapWindowPoints(control, window, &origin, 1);
        SetBrushOrgEx(hdc, -origin.x, -origin.y, nullptr);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(dialog->pictureBrush);
      }
      break;
    case WM_ACTIVATE:
      if (dialog == nullptr) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        dialog->focus = GetFocus();
      } else if (dialog->focus != nullptr && IsChild(window, dialog->focus)) {
        SetFocus(dialog->focus);
        return 0;
      }
      break;
    case WM_DRAWITEM:
      drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (dialog != nullptr && HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == DemoId || LOWORD(wParam) == QuitId)) {
        closeWith(window, *dialog, LOWORD(wParam) == DemoId);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (dialog == nullptr) break;
      closeWith(window, *dialog, false);
      return 0;
    case WM_DESTROY:
      if (dialog != nullptr) dialog->closed = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeControl(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int id, const DialogRect& r,
                 HFONT font) {
  HWND control = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// A drop-down list with its entries; its height includes the open list.
HWND makeList(HWND parent, int id, const DialogRect& r, const std::vector<std::string>& entries, int selected,
              HFONT font) {
  DialogRect open = r;
  open.height = r.height + 200;
  HWND list = makeControl(parent, L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, id, open, font);
  for (const std::string& entry : entries) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideText(entry).c_str()));
  }
  SendMessageW(list, CB_SETCURSEL, selected, 0);
  // The closed list fills the row, as the other widgets do.
  SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(r.height - 6, 10));
  return list;
}

bool registerWindowClass() {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = dialogProcedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(103));
  type.lpszClassName = windowClass;
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

struct ModeListing {
  ~ModeListing() { endVideoModeListing(); }
};

}  // namespace

bool runStartupDialog(DemoSettings& settings, TrackCut& chosenCut) {
  std::vector<VideoMode> modes;
  std::string reason;
  if (!beginVideoModeListing(modes, reason)) {
    warn("no video modes to offer (%s)", reason.c_str());
    return false;
  }
  const ModeListing listing;
  RgbPicture picture;
  if (!loadDialogPicture(picture)) {
    warn("the dialog picture is missing or cannot be decoded");
    return false;
  }
  if (!registerWindowClass()) {
    warn("the dialog cannot be made: %s", systemErrorText(GetLastError()).c_str());
    return false;
  }

  Dialog dialog;
  dialog.picture = pictureBitmap(picture);
  dialog.pictureBrush = dialog.picture != nullptr ? CreatePatternBrush(dialog.picture) : nullptr;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  dialog.font = CreateFontIndirectW(&metrics.lfMessageFont);

  // Title bar with close box, not resizable, no minimise or maximise box; centred.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT frame{0, 0, dialogWidth, dialogHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWindowExW(0, windowClass, caption, style, std::max(0, (screenWidth - dialogWidth) / 2),
                                std::max(0, (screenHeight - dialogHeight) / 2), frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), &dialog);
  if (window == nullptr || dialog.picture == nullptr) {
    warn("the dialog cannot be made: %s", systemErrorText(GetLastError()).c_str());
    if (window != nullptr) DestroyWindow(window);
    if (dialog.picture != nullptr) DeleteObject(dialog.picture);
    return false;
  }

  // Created top to bottom, which is the order Tab walks.
  const DialogLayout layout = startupDialogLayout(dialogWidth, dialogHeight);
  const DWORD checkbox = WS_TABSTOP | BS_AUTOCHECKBOX;
  dialog.loop = makeControl(window, L"BUTTON", L"Loop", checkbox, LoopId, layout.loop, dialog.font);
  dialog.fullscreen =
      makeControl(window, L"BUTTON", L"Fullscreen", checkbox, FullscreenId, layout.fullscreen, dialog.font);
  SendMessageW(dialog.loop, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(dialog.fullscreen, BM_SETCHECK, BST_CHECKED, 0);
  dialog.resolution = makeList(window, ResolutionId, layout.resolution, modeListEntries(modes), 0, dialog.font);
  const auto captionOf = [](const DialogRect& row) { return DialogRect{row.x, row.y, captionWidth, row.height}; };
  const auto listOf = [](const DialogRect& row) {
    return DialogRect{row.x + captionWidth, row.y, row.width - captionWidth, row.height};
  };
  makeControl(window, L"STATIC", L"Cut", SS_LEFT | SS_CENTERIMAGE, CutCaptionId, captionOf(layout.cut), dialog.font);
  const std::vector<std::string> cutNames(trackCutNames.begin(), trackCutNames.end());
  dialog.cut = makeList(window, CutId, listOf(layout.cut), cutNames, static_cast<int>(TrackCut::Original), dialog.font);
  makeControl(window, L"STATIC", L"Scale", SS_LEFT | SS_CENTERIMAGE, ScaleCaptionId, captionOf(layout.scale),
              dialog.font);
  std::vector<std::string> scaleNames;
  for (const ScaleChoice& choice : scaleChoices) scaleNames.emplace_back(choice.text);
  dialog.scale = makeList(window, ScaleId, listOf(layout.scale), scaleNames, 0, dialog.font);  // 100 %
  HWND demo = makeControl(window, L"BUTTON", L"Demo!", WS_TABSTOP | BS_OWNERDRAW, DemoId, layout.demo, dialog.font);
  makeControl(window, L"BUTTON", L"Quit", WS_TABSTOP | BS_OWNERDRAW, QuitId, layout.quit, dialog.font);

  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  SetForegroundWindow(window);
  SetFocus(demo);

  MSG message;
  while (!dialog.closed && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab, Enter and Escape as in a dialog box.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  const VideoMode& chosen = modeForEntry(modes, dialog.resolutionEntry);
  settings.loop = dialog.loopChecked;
  settings.fullscreen = dialog.fullscreenChecked;
  settings.width = chosen.width;
  settings.height = chosen.height;
  settings.refreshRate = chosen.refreshRate;
  chosenCut = dialog.cutEntry == static_cast<int>(TrackCut::Extended) ? TrackCut::Extended : TrackCut::Original;
  settings.renderScale = scaleForEntry(dialog.scaleEntry);
  DeleteObject(dialog.pictureBrush);
  DeleteObject(dialog.picture);
  DeleteObject(dialog.font);
  return dialog.result;
}
