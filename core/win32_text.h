// Windows only: the program keeps its text and file names in UTF-8 and speaks UTF-16 to
// the Windows API; these convert at that border. Included by win32_* files alone.
#pragma once

#include <string>

std::wstring wideText(const std::string& utf8);
std::string utf8Text(const std::wstring& wide);
// The system's message for an error code (GetLastError()), one line, in UTF-8.
std::string systemErrorText(unsigned long code);
