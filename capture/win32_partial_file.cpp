// Partial files on Windows. The file stays open while its run lives, shared for reading and
// writing (ffmpeg writes into it) but not for removal, so no other process can remove it
// then; one that can be removed was left by a run that has ended. Names are UTF-16 at the API.
#include "capture/partial_file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cctype>
#include <cstring>
#include <random>

#include "core/warning.h"
#include "core/win32_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* marker = ".vorlund-partial-";

// The process id in a partial file's name, or 0 when the name is not one of ours:
// "." NAME marker PID "-" six letters or digits, then the extension.
unsigned long writerOf(const std::string& name) {
  const std::size_t at = name.find(marker);
  if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return 0;
  std::size_t i = at + std::strlen(marker);
  const std::size_t digits = i;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  if (i == digits || i - digits > 10 || i >= name.size() || name[i] != '-') return 0;
  const unsigned long pid = std::stoul(name.substr(digits, i - digits));
  ++i;
  for (int k = 0; k < 6; ++k, ++i) {
    if (i >= name.size() || !std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
  }
  if (i < name.size() && name[i] != '.') return 0;
  return pid;
}

std::string lastError() { return systemErrorText(GetLastError()); }

std::string randomLetters() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::string text;
  for (int i = 0; i < 6; ++i) text += letters[device() % (sizeof letters - 1)];
  return text;
}

}  // namespace

int removeStalePartialFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const unsigned long writer = writerOf(utf8Text(entry->path().filename().wstring()));
    // A live run's file refuses the removal (it is open, not shared for that).
    if (writer > 0 && writer != GetCurrentProcessId() && entry->is_regular_file(error) &&
        DeleteFileW(entry->path().c_str())) {
      ++removed;
    }
  }
  return removed;
}

PartialFile::~PartialFile() {
  if (fd_ >= 0) _close(fd_);
  if (!path_.empty()) DeleteFileW(wideText(path_).c_str());
}

bool PartialFile::create(const std::string& finalPath, std::string& error) {
  const fs::path target(wideText(finalPath));
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");
  if (const int removed = removeStalePartialFiles(folder); removed > 0) {
    inform("removed %d partial file%s left in %s by runs that did not finish", removed, removed == 1 ? "" : "s",
           utf8Text(folder.wstring()).c_str());
  }
  const std::wstring extension = target.extension().wstring();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = L"." + target.filename().wstring() + wideText(marker) +
                        std::to_wstring(GetCurrentProcessId()) + L"-" + wideText(randomLetters()) + extension;
    const fs::path candidate = folder / name;
    int fd = -1;
    const errno_t opened = _wsopen_s(&fd, candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                     _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (opened == EEXIST) continue;
    if (opened != 0) {
      error = std::strerror(opened);
      return false;
    }
    fd_ = fd;
    path_ = utf8Text(candidate.wstring());
    finalPath_ = finalPath;
    return true;
  }
  error = "no free temporary name";
  return false;
}

bool PartialFile::commit(std::string& error) {
  // Whatever the disk could not take shows up here at the latest.
  if (_commit(fd_) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const int closed = _close(fd_);
  fd_ = -1;
  if (closed != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!MoveFileExW(wideText(path_).c_str(), wideText(finalPath_).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = lastError();
    return false;
  }
  path_.clear();
  return true;
}
