// Finding a program on PATH, Windows' way: semicolon-separated folders (quoted or not), the
// name with ".exe"; UTF-16 at the API. Only PATH: the working directory is not searched.
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "capture/ffmpeg_command.h"
#include "core/win32_text.h"

std::string findProgramOnPath(const std::string& name) {
  const std::wstring file = wideText(name) + L".exe";
  std::wstring folders;
  const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (length > 0) {
    std::wstring path(length, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), length));
    folders += path;
  }
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(L';', start);
    if (end == std::wstring::npos) end = folders.size();
    std::wstring folder = folders.substr(start, end - start);
    // Entries may be quoted.
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / file;
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error)) return utf8Text(candidate.wstring());
    }
    start = end + 1;
  }
  return {};
}
