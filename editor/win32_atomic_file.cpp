// Atomic writes on Windows: the new file is written through to the disk, then moved over
// the old one in one step (MoveFileExW replaces it), by UTF-16 names.
#include "editor/atomic_file.h"

#include <windows.h>

#include "core/win32_text.h"

namespace {

std::string failure(const std::string& what, const std::filesystem::path& path, DWORD error) {
  // The path is converted from UTF-16 to UTF-8, so names outside ASCII appear intact in the
  // message.
  return "cannot " + what + " " + utf8Text(path.wstring()) + ": " + systemErrorText(error);
}

}  // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
  // The temporary file sits next to the target, so the move stays on one volume: "demo.track" is
  // saved through "demo.track.saving".
  return path.parent_path() / (path.filename().wstring() + L".saving");
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  std::error_code made;
  // A failure here is not reported by itself; CreateFileW then fails in the folder and reports.
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), made);
  const std::filesystem::path temporary = temporaryPathFor(path);
  // Share mode 0 keeps others from opening the file while it is written. CREATE_ALWAYS truncates a
  // leftover from an earlier save.
  const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = failure("write", temporary, GetLastError());
    return false;
  }
  std::size_t done = 0;
  bool written = true;
  while (written && done < bytes.size()) {
    DWORD n = 0;
    // WriteFile takes a DWORD count, so the bytes go in pieces of at most 1 GiB. A write that
    // moves no bytes ends the loop as a failure.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    written = WriteFile(file, bytes.data() + done, want, &n, nullptr) && n > 0;
    done += n;
  }
  written = written && FlushFileBuffers(file);
  // The error is read before CloseHandle, which may change the last error.
  const DWORD writeError = GetLastError();
  CloseHandle(file);
  if (!written) {
    error = failure("write", temporary, writeError);
    DeleteFileW(temporary.c_str());
    return false;
  }
  // Only a fully flushed file is moved over the target, so a failed save leaves the old file as it
  // was.
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = failure("replace", path, GetLastError());
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}
