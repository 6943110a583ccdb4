#include "capture/video_check.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "capture/child_process.h"

namespace {

// ffprobe reads even a long capture back in a fraction of a second (0.2 s for 250 MB):
// the limit only keeps a stuck one from holding the capture for ever.
constexpr double probeTimeout = 300;

// The last line of a program's messages that says anything, without the
// "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55c52ad76780] " that names the part of ffmpeg speaking.
std::string lastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) last = line;
  }
  const std::size_t speaker = last.find(" @ 0x");
  const std::size_t end = last.find("] ");
  if (!last.empty() && last[0] == '[' && speaker != std::string::npos && end != std::string::npos && speaker < end) {
    last.erase(0, end + 2);
  }
  return last;
}

std::string inParentheses(const std::string& said) { return said.empty() ? said : " (" + said + ")"; }

// `key=value` from ffprobe's flat output; empty when it is not there.
std::string valueOf(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

}  // namespace

VideoCheck probeVideo(const std::string& ffprobe, const std::string& file, std::int64_t frames, int framesPerSecond) {
  // Counting packets reads the whole file without decoding it: a file cut short holds
  // fewer, however complete its index claims to be.
  const ProgramRun run = runToEnd(ffprobe,
                                  {"-hide_banner", "-v", "error", "-select_streams", "v:0", "-count_packets",
                                   "-show_entries", "stream=nb_read_packets:format=duration", "-of",
                                   "default=noprint_wrappers=1", "file:" + file},
                                  probeTimeout);
  VideoCheck check;
  if (run.timedOut) {
    check.reason = "ffprobe did not finish reading it";
    return check;
  }
  const std::string packets = valueOf(run.out, "nb_read_packets");
  if (run.exitStatus != 0 || packets.empty()) {
    const std::string said = lastLine(run.err);
    check.reason = "ffprobe cannot read it" + (said.empty() ? std::string() : ": " + said);
    return check;
  }
  const long long found = std::atoll(packets.c_str());
  if (found != frames) {
    check.reason = "ffprobe reads " + std::to_string(found) + " of its " + std::to_string(frames) + " frames" +
                   inParentheses(lastLine(run.err));
    return check;
  }
  // Some containers give no duration ("N/A"); the frame count then has to do.
  const std::string duration = valueOf(run.out, "duration");
  char* end = nullptr;
  const double seconds = std::strtod(duration.c_str(), &end);
  const double expected = static_cast<double>(frames - 1) / framesPerSecond;
  if (end != duration.c_str() && seconds < expected) {
    char text[96];
    std::snprintf(text, sizeof text, "ffprobe finds it %.3f s long, not %.3f s", seconds,
                  static_cast<double>(frames) / framesPerSecond);
    check.reason = text;
    return check;
  }
  check.complete = true;
  return check;
}

VideoCheck checkEncoderReport(const std::vector<std::string>& encoderLines) {
  VideoCheck check;
  if (encoderLines.empty()) {
    check.complete = true;
  } else {
    check.reason = "ffmpeg: " + encoderLines.front();
  }
  return check;
}
