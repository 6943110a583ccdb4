// How the panel lists the tracks: the main tracks first, in the order the frame reads
// them, then the overlay's, then one group for each scene ("s2_scanlineHue" is Scene2's).
#pragma once

#include <string>
#include <vector>

struct TrackGroup {
  std::string title;
  std::vector<std::string> tracks;
};

std::vector<TrackGroup> groupTracks(const std::vector<std::string>& names);
