// File names are UTF-8 inside the program. std::filesystem::path converts a std::string
// through the C library's locale instead, which on Windows is never UTF-8 (the UTF-16 names
// of the Windows API would come out garbled): these convert as UTF-8 on every system.
// On POSIX they change nothing.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8FromPath(const std::filesystem::path& path);
