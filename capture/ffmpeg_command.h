// The ffmpeg command line of a video capture: where the program is, and the arguments
// that turn raw frames on its standard input and PCM on descriptor 3 into a video file.
#pragma once

#include <string>
#include <vector>

// The executable `name` as found on PATH, or empty when there is none.
std::string findProgramOnPath(const std::string& name);

struct EncoderSettings {
  std::string outputFile;
  int width = 0;
  int height = 0;
  int framesPerSecond = 60;
  int sampleRate = 44100;
};

// Everything after the program name. Frames arrive as bottom-up RGBA (GL's row order),
// the music as interleaved 16-bit stereo; the container follows the file's extension.
std::vector<std::string> ffmpegArguments(const EncoderSettings& settings);
