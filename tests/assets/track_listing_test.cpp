// What --print-tracks lists for each cut. That both cuts list the generator's keys exactly is
// checked against the generator itself, in tests/tools/track_files_test.cpp.
#include "assets/track_listing.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "name row value type" lines of one track.
std::vector<std::string> linesOf(const std::string& listing, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    // The trailing space makes this a whole-name prefix test, so a track whose name merely begins
    // with `name` does not match.
    if (line.rfind(name + " ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Collects the distinct values one track takes over all its rows. The set drops repeats and sorts
// them, so the checks below ignore row order and how often a value recurs.
std::set<float> valuesOf(const std::string& listing, const std::string& name) {
  std::set<float> values;
  for (const std::string& line : linesOf(listing, name)) {
    std::istringstream fields(line);
    std::string track;
    int row = 0;
    float value = 0;
    // Only name, row and value are read; the type field after them is left unparsed.
    fields >> track >> row >> value;
    values.insert(value);
  }
  return values;
}

}  // namespace

TEST(TrackListing, TheExtendedCutShowsEverySceneTransitionAndText) {
  const std::string original = listEmbeddedTracks(TrackCut::Original);
  const std::string extended = listEmbeddedTracks(TrackCut::Extended);
  EXPECT_EQ(valuesOf(extended, "primaryScene"), (std::set<float>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(valuesOf(extended, "currentTransition"), (std::set<float>{0, 1, 2}));
  // Transition 1 appears only in the extended cut.
  EXPECT_EQ(valuesOf(original, "currentTransition"), (std::set<float>{0, 2}));
  EXPECT_TRUE(valuesOf(extended, "s7_currentPoint").count(65536)) << "Scene7 reveals all its points";
  EXPECT_EQ(valuesOf(extended, "overlay_Text"), (std::set<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (const char* animated : {"s2_scanlineHue", "s2_scanlineWidth", "s3_bend", "s4_variant", "s4_constraint",
                               "s4_offset", "s7_currentPoint"}) {
    // A single distinct value would mean the track holds still for the whole listing.
    EXPECT_GT(valuesOf(extended, animated).size(), 1u) << animated << " never moves";
  }
}
