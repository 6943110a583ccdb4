// The embedded sync tracks: every file is whole and ordered, and the jaw track keeps the
// shape the overlay is tuned to.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "assets/track_names.h"

namespace {

struct Key {
  int row;
  float value;
  int type;
};

std::uint32_t readUint32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
         std::uint32_t(bytes[at + 3]) << 24;
}

std::vector<std::uint8_t> trackBytes(const std::string& name) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(loadResourceFile("sync_" + name + ".track", bytes)) << name;
  return bytes;
}

// Parses a whole track file; fails the test when its length does not match its count.
std::vector<Key> readTrack(const std::string& name) {
  const auto bytes = trackBytes(name);
  if (bytes.size() < 4) {
    ADD_FAILURE() << name << " is " << bytes.size() << " bytes";
    return {};
  }
  const std::uint32_t count = readUint32(bytes, 0);
  if (bytes.size() != 4 + 9 * std::size_t(count)) {
    ADD_FAILURE() << name << ": " << count << " keys in " << bytes.size() << " bytes";
    return {};
  }
  std::vector<Key> keys;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = 4 + 9 * k;
    keys.push_back({static_cast<std::int32_t>(readUint32(bytes, at)), std::bit_cast<float>(readUint32(bytes, at + 4)),
                    static_cast<std::int8_t>(bytes[at + 8])});
  }
  return keys;
}

// The value at a row, following the four interpolation rules of the player.
double valueAt(const std::vector<Key>& keys, double row) {
  if (keys.empty()) return 0.0;
  std::size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].row <= row) ++i;
  if (row < keys[0].row || i + 1 == keys.size()) return row < keys[0].row ? keys[0].value : keys[i].value;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  const double t = (row - a.row) / (b.row - a.row);
  const double d = b.value - a.value;
  switch (a.type) {
    case 0: return a.value;
    case 1: return a.value + d * t;
    case 2: return a.value + d * t * t * (3 - 2 * t);
    case 3: return a.value + d * t * t;
  }
  return 0.0;
}

TEST(TrackFiles, EveryTrackIsWholeWithAscendingRows) {
  for (const std::string_view name : demoTrackNames) {
    SCOPED_TRACE(name);
    const auto keys = readTrack(std::string(name));
    for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1].row, keys[i].row) << "key " << i;
    for (const Key& key : keys) EXPECT_TRUE(key.type >= 0 && key.type <= 3) << "row " << key.row;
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

  const std::vector<Key> begin = {{128, 0, 1}, {129, 1, 1}, {130, 0, 1}, {131, 1, 1}};
  const std::vector<Key> end = {{1926, 0, 0}, {1927, 1, 0}, {1928, 0, 0}, {1929, 1, 0}, {1930, 0, 0}, {1931, 1, 0}};
  for (std::size_t i = 0; i < begin.size(); ++i) {
    EXPECT_EQ(keys[i].row, begin[i].row);
    EXPECT_EQ(keys[i].value, begin[i].value) << "row " << begin[i].row;
    EXPECT_EQ(keys[i].type, begin[i].type) << "row " << begin[i].row;
  }
  for (std::size_t i = 0; i < end.size(); ++i) {
    const Key& key = keys[keys.size() - end.size() + i];
    EXPECT_EQ(key.row, end[i].row);
    EXPECT_EQ(key.value, end[i].value) << "row " << end[i].row;
    EXPECT_EQ(key.type, end[i].type) << "row " << end[i].row;
  }
}

// The robot talks while its text is up and it is in view; only the greeting after the
// return (rows 1926-1931) comes without a text.
TEST(TrackFiles, JawTalksWhileATextIsShown) {
  const auto jaw = readTrack("overlay_JawHeight");
  const auto text = readTrack("overlay_Text");
  const auto robot = readTrack("overlay_RobotAlpha");
  int talkingRows = 0;
  for (std::size_t i = 0; i + 1 < jaw.size(); ++i) {
    const bool moving = jaw[i].value != jaw[i + 1].value;
    if (!moving || jaw[i].row >= 1926) continue;
    for (int row = jaw[i].row; row < jaw[i + 1].row; ++row) {
      const double shown = valueAt(text, row + 0.5);
      EXPECT_TRUE(shown >= 1 && shown <= 10) << "the jaw moves at row " << row << " with no text";
      EXPECT_DOUBLE_EQ(valueAt(robot, row + 0.5), 1.0) << "row " << row;
      ++talkingRows;
    }
  }
  EXPECT_GT(talkingRows, 800);
  EXPECT_DOUBLE_EQ(valueAt(robot, 1926), 1.0);
}

}  // namespace
