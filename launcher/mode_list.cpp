#include "launcher/mode_list.h"

#include <algorithm>

std::string modeEntryText(const VideoMode& mode) {
  return std::to_string(mode.width) + "x" + std::to_string(mode.height) + " " + std::to_string(mode.refreshRate) +
         "hz";
}

std::vector<std::string> modeListEntries(const std::vector<VideoMode>& modes) {
  std::vector<std::string> entries;
  entries.reserve(modes.size());
  for (auto mode = modes.rbegin(); mode != modes.rend(); ++mode) entries.push_back(modeEntryText(*mode));
  return entries;
}

const VideoMode& modeForEntry(const std::vector<VideoMode>& modes, int entry) {
  const int count = static_cast<int>(modes.size());
  const int p = std::clamp(entry, 0, count - 1);
  return modes[count - 1 - p];
}
