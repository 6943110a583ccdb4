#include "assets/track_listing.h"

#include <gtest/gtest.h>

#include <sstream>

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
