#include "assets/track_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The embedded keys, track by track: runs of one key per row from `first` to `last`, all
// with the same value and interpolation type (0 hold, 1 linear, 2 smoothstep, 3 quadratic).
struct KeyRun {
  int first;
  int last;
  float value;
  int type;
};

const std::vector<KeyRun> figureFades = {{0, 0, 0, 0},       {112, 112, 0, 2},   {128, 128, 1, 0}, {1856, 1856, 1, 1},
                                      {1864, 1864, 0, 0}, {1896, 1896, 0, 3}, {1916, 1916, 1, 0}};

const std::map<std::string, std::vector<KeyRun>> keyTable = {
    {"TimeSpeed", {{0, 0, 1, 0}, {120, 132, 1, 0}}},
    {"primaryScene", {{0, 0, 5, 0}, {96, 96, 0, 0}, {120, 129, 0, 0}, {1856, 1856, 5, 0}}},
    {"secondaryScene", {{0, 0, 0, 0}}},
    {"currentTransition", {{0, 0, 0, 0}, {118, 130, 0, 0}, {1896, 1896, 2, 0}}},
    {"transtionMix", {{0, 0, 0, 0}, {117, 129, 0, 0}, {1896, 1896, 0, 1}, {1916, 1916, 1, 0}}},
    {"overlay_RobotAlpha", figureFades},
    {"overlay_BubbleAlpha", figureFades},
    {"overlay_TVAlpha",
     {{0, 0, 0, 3}, {4, 4, 1, 0}, {1856, 1856, 1, 1}, {1864, 1864, 0, 0}, {1896, 1896, 0, 3}, {1916, 1916, 1, 0}}},
    {"overlay_Text", {{96, 96, 0, 0},     {128, 128, 1, 0},   {192, 192, 2, 0},   {256, 256, 3, 0},
                      {320, 320, 4, 0},   {384, 384, 5, 0},   {448, 448, 6, 0},   {480, 480, 0, 0},
                      {512, 512, 7, 0},   {576, 576, 8, 0},   {640, 640, 9, 0},   {672, 672, 10, 0},
                      {736, 736, 0, 0},   {768, 768, 1, 0},   {832, 832, 2, 0},   {896, 896, 3, 0},
                      {960, 960, 4, 0},   {1024, 1024, 5, 0}, {1088, 1088, 6, 0}, {1152, 1152, 7, 0},
                      {1216, 1216, 8, 0}, {1280, 1280, 9, 0}, {1344, 1344, 10, 0}, {1408, 1408, 1, 0},
                      {1472, 1472, 2, 0}, {1536, 1536, 3, 0}, {1600, 1600, 4, 0}, {1664, 1664, 5, 0},
                      {1728, 1728, 6, 0}, {1792, 1792, 7, 0}, {1856, 1856, 0, 0}}},
    {"s2_scanlineWidth", {{0, 0, 10, 0}}},
    {"s2_scanlineHue", {{0, 0, 0, 0}}},
    {"s3_bend", {{0, 0, 1, 0}}},
    {"s4_variant", {{0, 0, 0, 0}}},
    {"s4_constraint", {{0, 0, 1, 0}}},
    {"s4_offset", {{0, 0, 0, 0}}},
    {"s6_animPart",
     {{0, 0, 0, 1}, {32, 32, 1, 1}, {44, 44, 0.33f, 0}, {80, 80, 0.33f, 1}, {96, 96, 1, 0}, {1856, 1856, 0, 2},
      {1896, 1896, 1, 0}}},
    {"s7_currentPoint", {}},
};

// The listing's lines, grouped by track name in the order they came.
std::map<std::string, std::vector<std::string>> linesByTrack(const std::string& text, std::vector<std::string>& order) {
  std::map<std::string, std::vector<std::string>> tracks;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(' '));
    if (order.empty() || order.back() != name) order.push_back(name);
    tracks[name].push_back(line);
  }
  return tracks;
}

}  // namespace

// Every track of the script, key for key as the table above has it ("overlay_JawHeight" is
// held to its shape by the track file tests), tracks in name order, one line a key.
TEST(TrackListing, ListsTheEmbeddedKeysInNameOrder) {
  std::vector<std::string> order;
  const auto listed = linesByTrack(listEmbeddedTracks(), order);
  for (const auto& [name, runs] : keyTable) {
    SCOPED_TRACE(name);
    std::vector<std::string> expected;
    char line[128];
    for (const KeyRun& run : runs) {
      for (int row = run.first; row <= run.last; ++row) {
        std::snprintf(line, sizeof line, "%s %d %g %d", name.c_str(), row, static_cast<double>(run.value), run.type);
        expected.push_back(line);
      }
    }
    const auto it = listed.find(name);
    EXPECT_EQ(it == listed.end() ? std::vector<std::string>{} : it->second, expected);
  }
  ASSERT_EQ(listed.count("overlay_JawHeight"), 1u);
  EXPECT_EQ(listed.at("overlay_JawHeight").size(), 915u);
  EXPECT_EQ(listed.at("overlay_JawHeight").front(), "overlay_JawHeight 128 0 1");
  EXPECT_EQ(listed.at("overlay_JawHeight").back(), "overlay_JawHeight 1931 1 0");
  EXPECT_EQ(listed.size(), keyTable.size()) << "a track without keys prints no line; no other track is listed";
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(order.size(), listed.size()) << "each track's lines come together";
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
