// Modal message boxes (the platform's own; only this file and the dialog touch the toolkit).
#pragma once

#include <string>

enum class MessageIcon { Information, Exclamation, Stop };

void showMessageBox(const std::string& caption, const std::string& text, MessageIcon icon);
bool showYesNoBox(const std::string& caption, const std::string& text);
