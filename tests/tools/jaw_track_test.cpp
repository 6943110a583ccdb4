// The jaw track's layout: each sentence rides on its text's row, the shipped script gives
// the shape the overlay is tuned to, and an edited script is warned about, not refused.
#include "tools/track_generator/jaw_track.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/track_generator/script_tracks.h"

namespace {

std::vector<TrackKey> keysFrom(const Track& track, int first, int last) {
  std::vector<TrackKey> keys;
  for (const TrackKey& key : track.keys) {
    if (key.row >= first && key.row <= last) keys.push_back(key);
  }
  return keys;
}

}  // namespace

TEST(JawTrack, TheShippedScriptGivesTheTunedShapeWithoutWarnings) {
  const Track text = overlayText();
  const Track jaw = jawTrack(text);
  EXPECT_EQ(jaw.keys.size(), 915u);
  EXPECT_TRUE(jawShapeDrift(jaw, text).empty());
}

// Moving a text moves its sentence with it, key for key; the warning says the shape drifted.
TEST(JawTrack, ASentenceFollowsItsText) {
  Track text = overlayText();
  const Track before = jawTrack(text);
  text.keys[3].row += 8;  // text 3 from row 264 instead of 256
  const Track after = jawTrack(text);

  const std::vector<TrackKey> sentence = keysFrom(before, 256, 288);
  const std::vector<TrackKey> moved = keysFrom(after, 264, 296);
  ASSERT_EQ(sentence.size(), moved.size());
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    EXPECT_EQ(moved[i].row, sentence[i].row + 8);
    EXPECT_EQ(moved[i].value, sentence[i].value);
    EXPECT_EQ(moved[i].type, sentence[i].type);
  }
  EXPECT_TRUE(keysFrom(after, 256, 263).empty()) << "nothing is left at the old row";
  EXPECT_EQ(after.keys.size(), before.keys.size());
  EXPECT_FALSE(jawShapeDrift(after, text).empty()) << "the pauses around it changed";
}

// An edited script with fewer texts gets fewer sentences and a warning; a sentence that
// would talk into the next text is refused.
TEST(JawTrack, EditedScriptsAreWarnedAboutOrRefused) {
  Track text = overlayText();
  text.keys.resize(8);  // texts 1 to 6, then no text from 480
  const Track shorter = jawTrack(text);
  EXPECT_LT(shorter.keys.size(), 915u);
  const std::vector<std::string> drift = jawShapeDrift(shorter, text);
  ASSERT_FALSE(drift.empty());
  EXPECT_NE(drift.front().find("6 texts appear but 27 sentences"), std::string::npos) << drift.front();

  text = overlayText();
  text.keys[2].row = 140;  // text 2 while text 1 is still being spoken
  EXPECT_THROW(jawTrack(text), std::runtime_error);
}
