// Whether a finished capture holds what went into it, before it may replace an earlier
// file. ffmpeg can end with status 0 and a file it could not finish (on a full disk it
// reports "Error writing trailer" and leaves an mp4 without its index), so its status
// alone proves nothing: ffprobe reads the file back, counting its video frames and
// taking its duration. Without ffprobe, the encoder's own report is what is left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VideoCheck {
  bool complete = false;
  std::string reason;  // why not, ending in ffprobe's or ffmpeg's own words where they gave any
};

// Complete when ffprobe (the program at `ffprobe`) reads `frames` video frames from
// `file` lasting at least their time at `framesPerSecond`.
VideoCheck probeVideo(const std::string& ffprobe, const std::string& file, std::int64_t frames, int framesPerSecond);

// Complete when the encoder printed nothing: it runs at log level "error", so every line
// it prints reports one. The reason quotes the first.
VideoCheck checkEncoderReport(const std::vector<std::string>& encoderLines);
