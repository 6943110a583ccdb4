/*
 * Windows lookups: the module path through GetModuleFileNameW, and the arguments split again from
 * the UTF-16 command line and converted to UTF-8.
 */
#include "core/program_path.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "core/win32_text.h"

std::filesystem::path programPath() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A length equal to the buffer's size means the name was cut short, so the buffer doubles and
    // the call repeats.
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);
  }
}

std::vector<std::string> programArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(utf8Text(wide[i]));
  if (wide != nullptr) LocalFree(wide);
  return arguments;
}
