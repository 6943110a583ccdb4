// The command-line parser on arbitrary argument lists (the input split at NUL bytes).
// Whatever it accepts must be something the runs can do: sizes the window takes, a scene
// that exists, finite times within the offline bound, a span that moves forward, one
// offline run at most, and nothing the live run alone understands given to an offline one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

bool offlineTime(const std::optional<double>& t) {
  return !t || (std::isfinite(*t) && *t >= 0 && *t <= maximumOfflineSeconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) arguments.push_back(current);

  const ParsedCommandLine parsed = parseCommandLine(arguments);
  if (!parsed.error.empty()) {
    if (parsed.error.find('\n') != std::string::npos) std::abort();  // one line
    return 0;
  }
  const CommandLine& o = parsed.options;
  if (o.interactive != arguments.empty()) std::abort();
  if (o.windowSize && (o.width < 1 || o.height < 1 || o.width > 16384 || o.height > 16384)) std::abort();
  if (o.scene && (*o.scene < 1 || *o.scene > 8)) std::abort();
  if (o.seconds && (!std::isfinite(*o.seconds) || *o.seconds < 0)) std::abort();
  if (!offlineTime(o.screenshotTime) || !offlineTime(o.captureFrom) || !offlineTime(o.captureTo) ||
      !offlineTime(o.benchAt)) {
    std::abort();
  }
  if (o.benchAt && !o.bench) std::abort();
  const bool capture = !o.captureFile.empty();
  if ((o.captureFrom || o.captureTo) && !capture) std::abort();
  if (o.captureTo && *o.captureTo <= o.captureFrom.value_or(0.0)) std::abort();
  const int offlineRuns = int(o.screenshotTime.has_value()) + int(o.bench) + int(capture);
  if (offlineRuns > 1) std::abort();
  if (offlineRuns == 1 && (o.seconds || o.stats || o.fullscreen)) std::abort();
  if (o.screenshotTime && o.screenshotFile.empty()) std::abort();
  if (o.edit && (o.bench || capture)) std::abort();  // the editor is live, or a screenshot of it
  if (capture && o.windowSize && (o.width % 2 != 0 || o.height % 2 != 0)) std::abort();
  return 0;
}
