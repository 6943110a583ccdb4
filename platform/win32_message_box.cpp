// Message boxes through the system's own MessageBoxW, the texts converted from UTF-8.
#include "platform/message_box.h"

#include <windows.h>

#include "core/win32_text.h"

// With MB_TASKMODAL and no owner window, the box blocks the calling thread's top-level windows
// until it is dismissed; each icon value adds its own icon flag.
void showMessageBox(const std::string& caption, const std::string& text, MessageIcon icon) {
  UINT style = MB_OK | MB_TASKMODAL;
  if (icon == MessageIcon::Information) style |= MB_ICONINFORMATION;
  if (icon == MessageIcon::Exclamation) style |= MB_ICONEXCLAMATION;
  if (icon == MessageIcon::Stop) style |= MB_ICONSTOP;
  MessageBoxW(nullptr, wideText(text).c_str(), wideText(caption).c_str(), style);
}

// True only for Yes; No, or a failed call returning zero, gives false.
bool showYesNoBox(const std::string& caption, const std::string& text) {
  return MessageBoxW(nullptr, wideText(text).c_str(), wideText(caption).c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}
