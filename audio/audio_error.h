// Error codes of the audio layer. They are plain integers in the range that well-known
// audio libraries use, so a program that exits with one keeps a meaningful exit code.
// Every failure is also reported as one line on stderr naming what failed.
#pragma once

#include <string>

enum class AudioError : int {
  None = 0,
  Memory = 1,             // an allocation failed
  FileOpen = 2,           // the file cannot be opened or read
  Driver = 3,             // no audio driver could be started
  Format = 6,             // sample rate or channel layout not supported
  Position = 7,           // a position outside the stream
  NotInitialised = 8,     // no sound output to play on (it was closed)
  NoDevice = 23,          // no output device could be opened
  FileFormat = 41,        // not an Ogg Vorbis file, or a damaged one
  Unknown = -1,           // none of the above
};

// The integer the caller hands on, for example as its exit code.
constexpr int audioErrorCode(AudioError error) { return static_cast<int>(error); }

// Prints "Audio: <what> (error <code>)" as one line on stderr and returns `error`.
AudioError reportAudioError(AudioError error, const std::string& what);

// Prints "Audio: <what>" as one line on stderr, for problems that do not stop playback.
void reportAudioWarning(const std::string& what);
