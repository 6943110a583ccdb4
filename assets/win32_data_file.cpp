// Reading a data file on Windows: the name is looked at before the open and the opened
// handle again (a disk file, not a directory, pipe or device), by its UTF-16 name; the read
// stops one byte past the limit, so a file that grows while it is read cannot fill the memory.
#include <windows.h>

#include <algorithm>
#include <new>

#include "assets/data_file.h"
#include "core/win32_text.h"

namespace {

constexpr std::size_t firstChunk = 64 * 1024;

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
  const std::uintmax_t limit = dataFileSizeLimit(kind);
  if (size.QuadPart < 0 || static_cast<std::uintmax_t>(size.QuadPart) > limit) {
    return refused(tooLargeReason(static_cast<std::uintmax_t>(size.QuadPart), kind));
  }

  try {
    // Room for the size it says and one byte more, to see the end without a second pass.
    std::vector<std::uint8_t>& bytes = file.bytes;
    bytes.resize(std::max<std::size_t>(static_cast<std::size_t>(size.QuadPart) + 1, firstChunk));
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) {
        if (filled > limit) return refused(tooLargeReason(std::nullopt, kind));  // it grew
        bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(2 * bytes.size(), limit + 1)));
      }
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1 << 30));
      if (!ReadFile(handle.get(), bytes.data() + filled, want, &got, nullptr)) {
        return refused(systemErrorText(GetLastError()));
      }
      if (got == 0) break;
      filled += got;
    }
    bytes.resize(filled);
    bytes.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    return refused("out of memory");
  }
  return file;
}
