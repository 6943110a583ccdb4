// The embedded track sets, or cuts. Each holds every track of the demo under a file base
// name of its own, so the sync device of a cut reads "<base name>_<track>.track": the
// original cut "sync_TimeSpeed.track", the extended cut "extended_sync_TimeSpeed.track"
// (kept in data/tracks/extended/ as sync_TimeSpeed.track).
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class TrackCut {
  Original,  // the demo as it always played
  Extended,  // every scene and every transition on the music's phrases
};

inline constexpr std::array<std::string_view, 2> trackCutNames = {"original", "extended"};

inline constexpr std::string_view trackCutName(TrackCut cut) { return trackCutNames[static_cast<int>(cut)]; }

inline std::optional<TrackCut> trackCutNamed(std::string_view name) {
  for (std::size_t i = 0; i < trackCutNames.size(); ++i) {
    if (trackCutNames[i] == name) return static_cast<TrackCut>(i);
  }
  return std::nullopt;
}

inline constexpr const char* trackBaseName(TrackCut cut) { return cut == TrackCut::Original ? "sync" : "extended_sync"; }
