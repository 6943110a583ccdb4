/*
 * Checks the sync track reader: a SyncDevice made with a name prefix reads "prefix_name.track"
 * when getTrack first asks for a name, and trackValueAt evaluates a track at a fractional row by
 * the type of the key before that row. The fixture points the device's loadFile at in-memory files
 * so each test supplies its own bytes. Broken files give tracks with no keys and one stderr line
 * naming the fault; the last tests use a DataFolder and the shipped tracks instead.
 */
#include "assets/sync_tracks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "support/data_folder.h"
#include "support/memory_tracks.h"

namespace {

// A track file whose count says `claimedCount` keys, whatever it holds.
std::vector<std::uint8_t> claimingCount(std::vector<std::uint8_t> file, std::int32_t claimedCount) {
  // The key count is the file's first 4 bytes in host order; the file must already be at least 4
  // bytes long.
  std::memcpy(file.data(), &claimedCount, 4);
  return file;
}

class SyncTracksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing first keeps files set by an earlier test from being found.
    clearMemoryFiles();
    device = createSyncDevice("sync");
    // With this hook getTrack reads the files set by setMemoryFile instead of real ones.
    device->loadFile = loadMemoryFile;
  }
  void TearDown() override { destroySyncDevice(device); }

  // The file is named sync_<name>.track to match the device's "sync" prefix.
  SyncTrack* track(const std::string& name, const std::vector<SyncKey>& keys) {
    setMemoryFile("sync_" + name + ".track", encodeTrackFile(keys));
    return getTrack(device, name);
  }

  SyncDevice* device = nullptr;
};

}  // namespace

TEST_F(SyncTracksTest, OneKeyHoldsEverywhere) {
  const SyncTrack* t = track("one", {{50, 2.5f, 1}});
  for (double row : {-3.0, 0.0, 49.9, 50.0, 50.5, 1e4}) EXPECT_EQ(trackValueAt(*t, row), 2.5) << row;
}

TEST_F(SyncTracksTest, BeforeFirstAtKeysAndAfterLast) {
  // Keys are {row, value, type}; the last key's type 3 does not matter after its row.
  const SyncTrack* t = track("t", {{96, 0, 0}, {128, 1, 1}, {192, 3, 2}, {256, 5, 3}, {320, 7, 3}});
  EXPECT_EQ(trackValueAt(*t, 0), 0.0) << "before the first key the first value";
  EXPECT_EQ(trackValueAt(*t, 95.99), 0.0);
  for (const auto& [row, value] : std::vector<std::pair<double, double>>{{128, 1}, {192, 3}, {256, 5}}) {
    EXPECT_EQ(trackValueAt(*t, row), value) << "exactly at a key";
  }
  EXPECT_EQ(trackValueAt(*t, 320), 7.0);
  EXPECT_EQ(trackValueAt(*t, 5000), 7.0) << "after the last key, whatever its type";
}

TEST_F(SyncTracksTest, InterpolationRules) {
  // Worked values: hold at 5 keeps 2; linear at 12.5 is 4 + 0.25 * (8 - 4) = 5; smoothstep at t =
  // 0.5 is 0.5, so 8 falls halfway to 4; quadratic at t = 0.5 is 0.25 * 4 = 1; type 9 reads 0.
  const SyncTrack* t = track("rules", {{0, 2, 0}, {10, 4, 1}, {20, 8, 2}, {30, 0, 3}, {40, 4, 9}, {50, 1, 0}});
  EXPECT_EQ(trackValueAt(*t, 5), 2.0) << "hold";
  EXPECT_DOUBLE_EQ(trackValueAt(*t, 12.5), 5.0) << "linear, fractional row";
  EXPECT_DOUBLE_EQ(trackValueAt(*t, 25), 4.0) << "smoothstep midpoint, from 8 down to 0";
  EXPECT_DOUBLE_EQ(trackValueAt(*t, 35), 1.0) << "quadratic: a quarter of the way";
  EXPECT_EQ(trackValueAt(*t, 45), 0.0) << "unknown type reads 0";
}

// Found by fuzzing: rows at the ends of the int range once overflowed the key distance.
TEST_F(SyncTracksTest, KeysAtTheEndsOfTheRowRangeInterpolate) {
  // The distance between the rows is 2^32 - 1, which does not fit in int32; row 0 sits at t = 2^31
  // / (2^32 - 1), about 0.5.
  const SyncTrack* t = track("wide", {{INT32_MIN, 0, 1}, {INT32_MAX, 1, 0}});
  EXPECT_NEAR(trackValueAt(*t, 0), 0.5, 1e-9);
  EXPECT_EQ(trackValueAt(*t, INT32_MIN), 0.0);
}

TEST_F(SyncTracksTest, NamesAreExactAndCreatedOnce) {
  // The misspelled name is the one the shipped file uses; asking again returns the same track, so
  // the count stays 1.
  SyncTrack* a = track("transtionMix", {{0, 1, 0}});
  EXPECT_EQ(getTrack(device, "transtionMix"), a);
  EXPECT_EQ(device->trackCount(), 1);
  // A name with no file still creates a track, with no keys, at index 1.
  SyncTrack* correct = getTrack(device, "transitionMix");  // the correct spelling finds no file
  EXPECT_NE(correct, a);
  EXPECT_EQ(correct->keyCount(), 0);
  EXPECT_EQ(trackValueAt(*correct, 10), 0.0);
  EXPECT_EQ(find_track(device, "TRANSTIONMIX"), -1) << "case matters";
  EXPECT_EQ(find_track(device, "transitionMix"), 1);
}

TEST_F(SyncTracksTest, ShortOrAbsurdFilesGiveEmptyTracksAndSayWhatIsWrong) {
  // Two keys; cut loses its last byte, so only one key is whole.
  const std::vector<std::uint8_t> twoKeys = encodeTrackFile({{0, 1, 0}, {5, 2, 1}});
  auto cut = twoKeys;
  cut.pop_back();
  // The stub's 2 bytes cannot even hold the 4-byte count.
  const std::vector<std::tuple<std::string, std::vector<std::uint8_t>, std::string>> cases = {
      {"short", claimingCount(twoKeys, 3), "says it holds 3 keys but has bytes for 2"},
      {"cut", cut, "says it holds 2 keys but has bytes for 1"},
      {"huge", claimingCount(encodeTrackFile({{0, 1, 0}}), 0x7FFFFFFF), "says it holds 2147483647 keys but has bytes for 1"},
      {"negative", claimingCount(encodeTrackFile({{0, 1, 0}}), -5), "says it holds -5 keys"},
      {"stub", {1, 0}, "has 2 bytes, too few for its key count"},
      {"one", {1}, "has 1 byte, too few for its key count"},
      {"empty", {}, "is empty"},
  };
  for (const auto& [name, bytes, problem] : cases) {
    setMemoryFile("sync_" + name + ".track", bytes);
    EXPECT_EQ(trackFileProblem(bytes), problem) << name;
    ::testing::internal::CaptureStderr();
    const SyncTrack* t = getTrack(device, name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "vorlund: sync track file sync_" + name + ".track " + problem + "; track left empty\n");
    EXPECT_EQ(t->keyCount(), 0) << name;
    EXPECT_EQ(trackValueAt(*t, 3), 0.0) << name;
  }
  setMemoryFile("sync_none.track", encodeTrackFile({}));
  // An encoded empty key list is a valid file and prints nothing.
  EXPECT_EQ(trackFileProblem(encodeTrackFile({})), "") << "no keys is a good file";
  EXPECT_EQ(getTrack(device, "none")->keyCount(), 0);
}

// The warning names the file the viewer has: the data folder's, under its own folder for
// the extended cut, not the name the device asks for.
TEST(SyncTrackFiles, ABrokenFileIsNamedByItsPathInTheDataFolder) {
  DataFolder folder("vorlund-broken-track");
  // Four 0xff bytes read as a count of -1.
  folder.write("tracks/extended/sync_s3_bend.track", std::string("\xff\xff\xff\xff", 4));
  // With the extended_sync prefix the file is looked for under tracks/extended in the data folder.
  SyncDevice* device = createSyncDevice("extended_sync");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(getTrack(device, "s3_bend")->keyCount(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vorlund: sync track file " + (folder.path() / "tracks/extended/sync_s3_bend.track").make_preferred().string() +
                " says it holds -1 keys; track left empty\n");
  destroySyncDevice(device);
}

// The shipped script's cross-fade: its mix rises linearly from row 1896 to 1916.
TEST(ShippedSyncTracks, TransitionMixIsHalfAtRow1906) {
  SyncDevice* device = createSyncDevice("sync");
  const SyncTrack* mix = getTrack(device, "transtionMix");
  // 1906 is halfway from 1896 to 1916, so the linear mix is 0.5.
  EXPECT_DOUBLE_EQ(trackValueAt(*mix, 1906), 0.5);
  destroySyncDevice(device);
}
