// The name goes to _wfopen in UTF-16: the narrow fopen would read it in the ANSI code page.
#include <windows.h>

#include "audio/file_open.h"

std::FILE* openForReading(const std::string& utf8Path) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8Path.c_str(), -1, wide.data(), length);
  return _wfopen(wide.c_str(), L"rb");
}

int seekFile64(std::FILE* file, std::int64_t offset, int whence) { return _fseeki64(file, offset, whence); }

std::int64_t tellFile64(std::FILE* file) { return _ftelli64(file); }
