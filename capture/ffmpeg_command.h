// The ffmpeg command line of a video capture: where the program is, and the arguments
// that turn raw frames on its standard input and PCM from the soundtrack file into a video file.
#pragma once

#include <string>
#include <vector>

// The executable `name` as found on PATH, or empty when there is none. On Windows the
// name gets ".exe", and the folders of PATH are separated by ";".
std::string findProgramOnPath(const std::string& name);

struct EncoderSettings {
  std::string outputFile;
  int width = 0;
  int height = 0;
  int framesPerSecond = 60;
  int sampleRate = 44100;
  std::string audioInput = "pipe:3";  // how ffmpeg reads the soundtrack (SoundtrackFile::encoderInput)
};

// Everything after the program name. Frames arrive as bottom-up RGBA (GL's row order),
// the music as interleaved 16-bit stereo; the container follows the file's extension.
std::vector<std::string> ffmpegArguments(const EncoderSettings& settings);
