// The capture's soundtrack for the encoder: 16-bit stereo PCM in a temporary file that
// goes away with the object (and with the process, should it be killed, where the system
// allows). POSIX: an unlinked file, which the encoder gets as its descriptor 3. Windows: a
// file in the temporary folder, which the encoder opens by its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SoundtrackFile {
 public:
  SoundtrackFile() = default;
  ~SoundtrackFile();
  SoundtrackFile(const SoundtrackFile&) = delete;
  SoundtrackFile& operator=(const SoundtrackFile&) = delete;

  // False, with `error` set, when no temporary file can be made.
  bool create(std::string& error);
  bool append(const std::int16_t* samples, std::size_t count, std::string& error);
  // Done writing: the encoder reads it from its start.
  bool finish(std::string& error);

  // How ffmpeg's arguments name the soundtrack: "pipe:3", or the file's path.
  std::string encoderInput() const;
  // The open file's descriptor (POSIX: the encoder's descriptor 3; Windows: -1 once
  // finished, since the encoder opens it by name).
  int descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_;  // Windows: removed with the object
};
