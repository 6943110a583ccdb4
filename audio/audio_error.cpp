// One road for the audio layer's messages: one line each on stderr.
#include "audio/audio_error.h"

#include <cstdio>

namespace {

// Messages from libraries may carry line breaks; the report stays one line.
std::string singleLine(const std::string& text) {
  std::string line;
  for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

AudioError reportAudioError(AudioError error, const std::string& what) {
  std::fprintf(stderr, "Audio: %s (error %d)\n", singleLine(what).c_str(), audioErrorCode(error));
  std::fflush(stderr);
  return error;
}

void reportAudioWarning(const std::string& what) {
  std::fprintf(stderr, "Audio: %s\n", singleLine(what).c_str());
  std::fflush(stderr);
}
