// The embedded sync tracks: every file is whole and ordered, the jaw track keeps the shape
// the overlay is tuned to, and both cuts are what the generator writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "assets/sync_tracks.h"
#include "assets/track_listing.h"
#include "assets/track_names.h"
#include "tools/track_generator/extended_cut.h"
#include "tools/track_generator/script_tracks.h"

namespace {

// `base` is "sync" for the original cut's files, "extended_sync" for the extended cut's.
std::vector<std::uint8_t> trackBytes(const std::string& name, const std::string& base = "sync") {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(loadResourceFile(base + "_" + name + ".track", bytes)) << base << " " << name;
  return bytes;
}

// Reads a whole track file; fails the test when its length does not match its count.
std::vector<SyncKey> readTrack(const std::string& name, const std::string& base = "sync") {
  const auto bytes = trackBytes(name, base);
  std::vector<SyncKey> keys;
  if (decodeTrackFile(bytes, keys) != TrackFileRead::Read || encodeTrackFile(keys) != bytes) {
    ADD_FAILURE() << name << ": " << keys.size() << " keys in " << bytes.size() << " bytes";
  }
  return keys;
}

// What --print-tracks prints for these tracks: one key a line, tracks in name order.
std::string listingOf(std::vector<Track> tracks) {
  std::sort(tracks.begin(), tracks.end(), [](const Track& a, const Track& b) { return a.name < b.name; });
  std::string text;
  char line[256];
  for (const Track& track : tracks) {
    for (const TrackKey& key : track.keys) {
      std::snprintf(line, sizeof line, "%s %d %g %d\n", track.name.c_str(), key.row, static_cast<double>(key.value),
                    static_cast<int>(key.type));
      text += line;
    }
  }
  return text;
}

// Where two listings first part, as "line N: <listed> instead of <expected>"; empty when
// they are the same.
std::string firstDifference(const std::string& listed, const std::string& expected) {
  std::istringstream a(listed);
  std::istringstream b(expected);
  for (int n = 1;; ++n) {
    std::string lineA;
    std::string lineB;
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "";
    if (moreA != moreB || lineA != lineB) {
      return "line " + std::to_string(n) + ": \"" + (moreA ? lineA : "(end)") + "\" instead of \"" +
             (moreB ? lineB : "(end)") + "\"";
    }
  }
}

TEST(TrackFiles, EveryTrackIsWholeWithAscendingRows) {
  for (const std::string_view name : demoTrackNames) {
    SCOPED_TRACE(name);
    const auto keys = readTrack(std::string(name));
    for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1].row, keys[i].row) << "key " << i;
    for (const SyncKey& key : keys) EXPECT_TRUE(isKnownInterpolation(key.type)) << "row " << key.row;
  }
  EXPECT_EQ(trackBytes("s7_currentPoint").size(), 4u);
  // The name keeps its old spelling; the corrected word finds nothing.
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(loadResourceFile("sync_transitionMix.track", bytes));
}

TEST(TrackFiles, JawHeightHasItsStatedShape) {
  const auto keys = readTrack("overlay_JawHeight");
  ASSERT_EQ(keys.size(), 915u);
  EXPECT_EQ(keys.front().row, 128);
  EXPECT_EQ(keys.back().row, 1931);

  std::map<int, int> types;
  std::map<int, int> gaps;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ++types[keys[i].type];
    if (i > 0) ++gaps[keys[i].row - keys[i - 1].row];
    EXPECT_TRUE(keys[i].value == 0.0f || keys[i].value == 1.0f) << "row " << keys[i].row;
  }
  EXPECT_EQ(types[1], 846);
  EXPECT_EQ(types[0], 64);
  EXPECT_EQ(types[2], 4);
  EXPECT_EQ(types[3], 1);
  EXPECT_EQ(gaps[32], 13);
  EXPECT_EQ(gaps[25], 5);
  EXPECT_GT(gaps[1], 457) << "mostly one key per row";

  const std::vector<SyncKey> begin = {{128, 0, 1}, {129, 1, 1}, {130, 0, 1}, {131, 1, 1}};
  const std::vector<SyncKey> end = {{1926, 0, 0}, {1927, 1, 0}, {1928, 0, 0}, {1929, 1, 0}, {1930, 0, 0}, {1931, 1, 0}};
  for (std::size_t i = 0; i < begin.size(); ++i) {
    EXPECT_EQ(keys[i].row, begin[i].row);
    EXPECT_EQ(keys[i].value, begin[i].value) << "row " << begin[i].row;
    EXPECT_EQ(keys[i].type, begin[i].type) << "row " << begin[i].row;
  }
  for (std::size_t i = 0; i < end.size(); ++i) {
    const SyncKey& key = keys[keys.size() - end.size() + i];
    EXPECT_EQ(key.row, end[i].row);
    EXPECT_EQ(key.value, end[i].value) << "row " << end[i].row;
    EXPECT_EQ(key.type, end[i].type) << "row " << end[i].row;
  }
}

// The robot talks while its text is up and it is in view, in both cuts; only the greeting
// after the return (rows 1926-1931) comes without a text.
TEST(TrackFiles, JawTalksWhileATextIsShown) {
  const struct {
    const char* base;
    int leastTalkingRows;
  } cuts[] = {{"sync", 800}, {"extended_sync", 300}};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.base);
    const auto jaw = readTrack("overlay_JawHeight", cut.base);
    const SyncTrack text{"overlay_Text", readTrack("overlay_Text", cut.base)};
    const SyncTrack robot{"overlay_RobotAlpha", readTrack("overlay_RobotAlpha", cut.base)};
    const SyncTrack bubble{"overlay_BubbleAlpha", readTrack("overlay_BubbleAlpha", cut.base)};
    int talkingRows = 0;
    for (std::size_t i = 0; i + 1 < jaw.size(); ++i) {
      const bool moving = jaw[i].value != jaw[i + 1].value;
      if (!moving || jaw[i].row >= 1926) continue;
      for (int row = jaw[i].row; row < jaw[i + 1].row; ++row) {
        const double shown = trackValueAt(text, row + 0.5);
        EXPECT_TRUE(shown >= 1 && shown <= 10) << "the jaw moves at row " << row << " with no text";
        EXPECT_DOUBLE_EQ(trackValueAt(robot, row + 0.5), 1.0) << "row " << row;
        EXPECT_DOUBLE_EQ(trackValueAt(bubble, row + 0.5), 1.0) << "row " << row;
        ++talkingRows;
      }
    }
    EXPECT_GT(talkingRows, cut.leastTalkingRows);
    EXPECT_DOUBLE_EQ(trackValueAt(robot, 1926), 1.0);
  }
}

// The embedded tracks of both cuts are the generator's, key for key, and --print-tracks
// lists them so.
TEST(TrackFiles, TheListingIsWhatTheGeneratorWrites) {
  EXPECT_EQ(firstDifference(listEmbeddedTracks(TrackCut::Original), listingOf(scriptTracks())), "");
  EXPECT_EQ(firstDifference(listEmbeddedTracks(TrackCut::Extended), listingOf(extendedCutTracks())), "");
}

}  // namespace
