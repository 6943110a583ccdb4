// The soundtrack in an unlinked temporary file: nothing is left behind however the run
// ends, and the encoder reads it as its descriptor 3.
#include "capture/soundtrack_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

SoundtrackFile::~SoundtrackFile() {
  if (fd_ >= 0) close(fd_);
}

// The file is unlinked right after it is made, so only fd_ keeps it, and closing fd_ in the
// destructor frees it.
bool SoundtrackFile::create(std::string& error) {
  std::error_code pathError;
  std::string path = (std::filesystem::temp_directory_path(pathError) / "vorlund-audio-XXXXXX").string();
  fd_ = mkostemp(path.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot make a temporary file for the soundtrack: " + std::string(std::strerror(errno));
    return false;
  }
  unlink(path.c_str());
  return true;
}

bool SoundtrackFile::append(const std::int16_t* samples, std::size_t count, std::string& error) {
  const auto* bytes = reinterpret_cast<const char*>(samples);
  std::size_t left = count * sizeof(std::int16_t);
  // write can take fewer bytes than asked; the loop carries on from where it stopped, and retries
  // after a signal.
  while (left > 0) {
    const ssize_t written = write(fd_, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = "cannot write the soundtrack to a temporary file: " + std::string(std::strerror(errno));
      return false;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SoundtrackFile::finish(std::string&) {
  // The encoder's descriptor 3 is a copy of this one and shares its file offset, so rewinding here
  // makes it read from the first sample.
  lseek(fd_, 0, SEEK_SET);
  return true;
}

// Names descriptor 3 for ffmpeg, which is where VideoEncoder::start places the soundtrack's
// descriptor.
std::string SoundtrackFile::encoderInput() const { return "pipe:3"; }
