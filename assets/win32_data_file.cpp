// Reading a data file on Windows: the name is looked at before the open and the opened
// handle again (a disk file, not a directory, pipe or device), by its UTF-16 name; the read
// stops one byte past the limit, so a file that grows while it is read cannot fill the memory.
#include <windows.h>

#include <algorithm>

#include "assets/data_file.h"
#include "core/win32_text.h"

namespace {

DataFile refused(std::string reason) {
  DataFile file;
  file.state = DataFileState::Refused;
  file.reason = std::move(reason);
  return file;
}

bool meansMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

DataFile checkDataFile(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) {
    const DWORD error = GetLastError();
    return meansMissing(error) ? DataFile{} : refused(systemErrorText(error));
  }
  if (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return refused("a directory, not a regular file");
  DataFile file;
  file.state = DataFileState::Present;
  return file;
}

DataFile readDataFile(const std::filesystem::path& path, DataFileKind kind) {
  DataFile file = checkDataFile(path);
  if (file.state != DataFileState::Present) return file;

  Handle handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return meansMissing(error) ? DataFile{} : refused(systemErrorText(error));
  }
  if (GetFileType(handle.get()) != FILE_TYPE_DISK) return refused("not a regular file");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.get(), &size)) return refused(systemErrorText(GetLastError()));
  return readBoundedBytes(size.QuadPart, kind, [&handle](std::uint8_t* to, std::size_t room, std::string& error) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(room, 1 << 30));
    if (!ReadFile(handle.get(), to, want, &got, nullptr)) {
      error = systemErrorText(GetLastError());
      return std::int64_t{-1};
    }
    return static_cast<std::int64_t>(got);
  });
}
