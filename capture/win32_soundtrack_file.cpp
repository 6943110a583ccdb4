// The soundtrack in a file of the temporary folder, which ffmpeg opens by its name once it
// is closed here; the object removes it.
#include "capture/soundtrack_file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "core/win32_text.h"

SoundtrackFile::~SoundtrackFile() {
  std::string ignored;
  // The descriptor is closed first, since the file is not shared for deletion while it is open
  // here.
  finish(ignored);
  if (!path_.empty()) DeleteFileW(wideText(path_).c_str());
}

bool SoundtrackFile::create(std::string& error) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  // GetTempFileNameW with 0 creates an empty file with a unique name, which is opened below.
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vla", 0, name) == 0) {
    error = "cannot make a temporary file for the soundtrack: " + systemErrorText(GetLastError());
    return false;
  }
  // The path is kept before opening, so the destructor removes the file even when opening fails.
  path_ = utf8Text(name);
  // _O_TRUNC without _O_CREAT opens the file just made; _SH_DENYWR keeps other writers out while
  // this side writes.
  const errno_t opened = _wsopen_s(&fd_, name, _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _SH_DENYWR,
                                   _S_IREAD | _S_IWRITE);
  if (opened != 0) {
    fd_ = -1;
    error = "cannot make a temporary file for the soundtrack: " + std::string(std::strerror(opened));
    return false;
  }
  return true;
}

bool SoundtrackFile::append(const std::int16_t* samples, std::size_t count, std::string& error) {
  const auto* bytes = reinterpret_cast<const char*>(samples);
  std::size_t left = count * sizeof(std::int16_t);
  while (left > 0) {
    // Each _write takes at most 1 GiB, as its count is an unsigned int; a short write continues
    // from where it stopped.
    const int written = _write(fd_, bytes, static_cast<unsigned int>(std::min<std::size_t>(left, 1 << 30)));
    if (written <= 0) {
      error = "cannot write the soundtrack to a temporary file: " + std::string(std::strerror(errno));
      return false;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SoundtrackFile::finish(std::string& error) {
  if (fd_ < 0) return true;
  const bool closed = _close(fd_) == 0;
  // fd_ is cleared even when closing fails, so a second finish returns true at once.
  fd_ = -1;
  if (!closed) error = "cannot write the soundtrack to a temporary file: " + std::string(std::strerror(errno));
  return closed;
}

std::string SoundtrackFile::encoderInput() const { return path_; }
