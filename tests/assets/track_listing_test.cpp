#include "assets/track_listing.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

TEST(TrackListing, ListsTheEmbeddedKeysInNameOrder) {
  const std::string text = listEmbeddedTracks();
  EXPECT_NE(text.find("s6_animPart 44 0.33 0\n"), std::string::npos);
  EXPECT_NE(text.find("transtionMix 1896 0 1\ntranstionMix 1916 1 0\n"), std::string::npos);
  EXPECT_EQ(text.find("s7_currentPoint"), std::string::npos) << "a track without keys prints no line";
  std::istringstream lines(text);
  std::string line, previousName;
  int count = 0;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find(' '));
    EXPECT_LE(previousName, name);
    previousName = name;
    ++count;
  }
  EXPECT_EQ(count, 1038);
}

namespace {

// "name row value type" lines of one track.
std::vector<std::string> linesOf(const std::string& listing, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + " ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

std::set<float> valuesOf(const std::string& listing, const std::string& name) {
  std::set<float> values;
  for (const std::string& line : linesOf(listing, name)) {
    std::istringstream fields(line);
    std::string track;
    int row = 0;
    float value = 0;
    fields >> track >> row >> value;
    values.insert(value);
  }
  return values;
}

}  // namespace

TEST(TrackListing, TheExtendedCutShowsEverySceneAndTransitionAndKeepsTheOverlay) {
  const std::string original = listEmbeddedTracks(TrackCut::Original);
  const std::string extended = listEmbeddedTracks(TrackCut::Extended);
  EXPECT_EQ(valuesOf(extended, "primaryScene"), (std::set<float>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(valuesOf(extended, "currentTransition"), (std::set<float>{0, 1, 2}));
  EXPECT_EQ(valuesOf(original, "currentTransition"), (std::set<float>{0, 2}));
  EXPECT_TRUE(valuesOf(extended, "s7_currentPoint").count(65536)) << "Scene7 reveals all its points";
  for (const char* overlay : {"overlay_Text", "overlay_JawHeight", "overlay_RobotAlpha", "overlay_BubbleAlpha",
                              "overlay_TVAlpha"}) {
    EXPECT_EQ(linesOf(extended, overlay), linesOf(original, overlay)) << overlay;
  }
}
