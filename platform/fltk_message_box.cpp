/*
 * Shows message and yes/no boxes with FLTK's ready-made dialogs, setting the title before each.
 */
#include "platform/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

void showMessageBox(const std::string& caption, const std::string& text, MessageIcon icon) {
  fl_message_title(caption.c_str());
  // Information gets the plain message box; every other icon gets the alert box.
  if (icon == MessageIcon::Information) {
    // Passing the text through %s prints any percent signs in it as they stand.
    fl_message("%s", text.c_str());
  } else {
    fl_alert("%s", text.c_str());
  }
}

bool showYesNoBox(const std::string& caption, const std::string& text) {
  fl_message_title(caption.c_str());
  // fl_choice returns the index of the pressed button: 0 "No", 1 "Yes".
  return fl_choice("%s", "No", "Yes", nullptr, text.c_str()) == 1;
}
