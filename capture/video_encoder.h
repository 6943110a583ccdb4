// The encoder process of a video capture: ffmpeg started without a shell, fed raw frames
// through a pipe on its standard input and the soundtrack from a file (soundtrack_file.h).
// Its messages go to a temporary file so that a failure can be reported with its last lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/soundtrack_file.h"

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();  // closes the pipe and waits, so the file is always finished
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Starts `program` with `arguments`, the soundtrack where the arguments name it
  // (SoundtrackFile::encoderInput). The encoder runs in its own process group, so a
  // Ctrl-C at the terminal does not reach it and it can finish the file after the capture
  // stops. False (with `error` set) on failure.
  bool start(const std::string& program, const std::vector<std::string>& arguments, const SoundtrackFile& soundtrack,
             std::string& error);

  // Writes one frame; false once the encoder no longer reads (it has ended).
  bool writeFrame(const std::uint8_t* data, std::size_t size);
  // False once the encoder process has ended.
  bool running();
  // Closes its input, which ends the file, and waits for it. Returns its exit status
  // (128 + the signal when a signal ended it).
  int finish();

  // The last `count` lines the encoder printed.
  std::vector<std::string> lastMessageLines(std::size_t count) const;

 private:
  struct Process;  // the platform's handles on the child
  std::unique_ptr<Process> process_;
};

// The last `count` non-empty lines of `text`.
std::vector<std::string> lastLines(const std::string& text, std::size_t count);
