/*
 * Builds the resolution list's entry texts and maps a chosen entry back to its mode; both walk the
 * modes back to front, so entry 0 is the last mode.
 */
#include "launcher/mode_list.h"

#include <algorithm>

std::string modeEntryText(const VideoMode& mode) {
  std::string text = std::to_string(mode.width);
  text += 'x';
  text += std::to_string(mode.height);
  // A monitor that does not know its rate reports 0, which says nothing to a viewer.
  if (mode.refreshRate > 0) {
    text += ' ';
    text += std::to_string(mode.refreshRate);
    text += "hz";
  }
  return text;
}

std::vector<std::string> modeListEntries(const std::vector<VideoMode>& modes) {
  std::vector<std::string> entries;
  entries.reserve(modes.size());
  // With three modes, entries 0, 1 and 2 show modes[2], modes[1] and modes[0].
  for (auto mode = modes.rbegin(); mode != modes.rend(); ++mode) entries.push_back(modeEntryText(*mode));
  return entries;
}

const VideoMode& modeForEntry(const std::vector<VideoMode>& modes, int entry) {
  const int count = static_cast<int>(modes.size());
  // With three modes, entry 5 clamps to 2 and returns modes[0].
  const int p = std::clamp(entry, 0, count - 1);
  return modes[count - 1 - p];
}
