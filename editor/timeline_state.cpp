/*
 * Answers which tracks count as selected: those picked by name, else the selected keys' tracks,
 * else the current one.
 */
#include "editor/timeline_state.h"

std::vector<std::string> TimelineState::selectedTracks(const std::string& current) const {
  if (!pickedTracks.empty()) return {pickedTracks.begin(), pickedTracks.end()};
  if (!selection.empty()) return selection.tracks();
  if (!current.empty()) return {current};
  return {};
}
