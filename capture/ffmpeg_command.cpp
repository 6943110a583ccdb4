#include "capture/ffmpeg_command.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "core/utf8_path.h"

namespace {

std::string lowerExtension(const std::string& file) {
  std::string extension = utf8FromPath(pathFromUtf8(file).extension());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::vector<std::string> ffmpegArguments(const EncoderSettings& s) {
  const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
  std::vector<std::string> arguments = {
      "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y",
      // Video: raw frames on standard input.
      "-f", "rawvideo", "-pixel_format", "rgba", "-video_size", size,
      "-framerate", std::to_string(s.framesPerSecond), "-i", "pipe:0",
      // Audio: the decoded span of the music on descriptor 3.
      "-f", "s16le", "-ar", std::to_string(s.sampleRate), "-ac", "2", "-i", s.audioInput,
      "-map", "0:v:0", "-map", "1:a:0",
      // GL reads rows bottom-up.
      "-vf", "vflip",
      // At the same quality factor `veryfast` takes about 40 % of `medium`'s encoding time
      // for a file no larger: the demo's flat colours and thin lines gain little from the
      // slower presets' searches.
      "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
      "-c:a", "aac", "-b:a", "192k",
      // An interrupted capture ends where its frames end.
      "-shortest"};
  const std::string extension = lowerExtension(s.outputFile);
  if (extension == ".mp4" || extension == ".m4v" || extension == ".mov") {
    arguments.insert(arguments.end(), {"-movflags", "+faststart"});
  }
  // "file:" keeps a name that starts with '-' or holds a ':' from being read as an option
  // or a protocol.
  arguments.push_back("file:" + s.outputFile);
  return arguments;
}
