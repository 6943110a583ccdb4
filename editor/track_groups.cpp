/*
 * Sorts track names into display groups: "main" holds those of mainTrackNames in that list's
 * order, "overlay" the names starting with "overlay_", then one group per scene prefix and last
 * "other"; groups left empty are dropped. Names are sorted first, so each group other than "main"
 * is in name order.
 */
#include "editor/track_groups.h"

#include <algorithm>
#include <cctype>

#include "assets/track_names.h"

namespace {

// "Scene2" for "s2_scanlineHue"; empty for a name of no scene.
std::string sceneOf(const std::string& name) {
  const auto underscore = name.find('_');
  // Needs an 's' and at least one character before the underscore, all digits: "s12_x" gives
  // "Scene12", while "s_x" and "sx_y" give "".
  if (name.size() < 3 || name[0] != 's' || underscore == std::string::npos || underscore < 2) return "";
  const std::string number = name.substr(1, underscore - 1);
  if (!std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); })) return "";
  return "Scene" + number;
}

// Returns a reference into the vector that a later push_back may move, so callers use it at once.
std::vector<std::string>& groupNamed(std::vector<TrackGroup>& groups, const std::string& title) {
  for (TrackGroup& group : groups) {
    if (group.title == title) return group.tracks;
  }
  groups.push_back({title, {}});
  return groups.back().tracks;
}

}  // namespace

std::vector<TrackGroup> groupTracks(const std::vector<std::string>& names) {
  std::vector<TrackGroup> groups{{"main", {}}, {"overlay", {}}};
  for (const std::string_view name : mainTrackNames) {
    if (std::find(names.begin(), names.end(), name) != names.end()) groups[0].tracks.emplace_back(name);
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::vector<TrackGroup> scenes;
  std::vector<std::string> others;
  for (const std::string& name : sorted) {
    if (std::find(mainTrackNames.begin(), mainTrackNames.end(), name) != mainTrackNames.end()) continue;
    if (name.rfind("overlay_", 0) == 0) {
      groups[1].tracks.push_back(name);
    } else if (const std::string scene = sceneOf(name); !scene.empty()) {
      groupNamed(scenes, scene).push_back(name);
    } else {
      others.push_back(name);
    }
  }
  // Shorter titles first, so "Scene2" precedes "Scene10", which plain string order would reverse.
  std::sort(scenes.begin(), scenes.end(), [](const TrackGroup& a, const TrackGroup& b) {
    return a.title.size() != b.title.size() ? a.title.size() < b.title.size() : a.title < b.title;
  });
  groups.insert(groups.end(), scenes.begin(), scenes.end());
  if (!others.empty()) groups.push_back({"other", others});
  std::erase_if(groups, [](const TrackGroup& g) { return g.tracks.empty(); });
  return groups;
}
