// A track file that changes on disk under unsaved changes never replaces them: the track
// keeps its keys until the user keeps them for good (the next save overwrites the file) or
// takes the file's; a track without unsaved changes takes the file's keys as before.
#include "editor/track_conflicts.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<SyncKey>;
using Outcome = TrackConflicts::Outcome;

const Keys base{{0, 5, 0}, {96, 0, 0}};              // what the file held when the editor read it
const Keys mine{{0, 5, 0}, {40, 2, 1}, {96, 0, 0}};  // the editor's unsaved change
const Keys theirs{{0, 5, 0}, {96, 0, 0}, {200, 3, 0}};  // another editor's save
const Keys programs{{0, 1, 0}};                      // the embedded copy, which plays once the file is gone

enum class File { Changed, Removed, Unchanged };
enum class Choice { KeepMine, TakeTheirs };

struct Case {
  File file;
  bool unsaved;
  Choice choice;
  Outcome outcome;
  Keys keysAfterChange;  // what the demo plays until the choice
  Keys keysAfterChoice;
  bool unsavedAfterChoice;  // so the next save writes the track over its file
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  const char* file[] = {"changed", "removed", "unchanged"};
  return out << file[static_cast<int>(c.file)] << " file, " << (c.unsaved ? "unsaved" : "saved") << " track, "
             << (c.choice == Choice::KeepMine ? "keep mine" : "take theirs");
}

const Case cases[] = {
    // A changed file: a saved track reloads, an unsaved one asks.
    {File::Changed, false, Choice::KeepMine, Outcome::Reloaded, theirs, theirs, false},
    {File::Changed, false, Choice::TakeTheirs, Outcome::Reloaded, theirs, theirs, false},
    {File::Changed, true, Choice::KeepMine, Outcome::Conflict, mine, mine, true},
    {File::Changed, true, Choice::TakeTheirs, Outcome::Conflict, mine, theirs, false},
    // A removed file: the program's own copy plays a saved track, an unsaved one asks.
    {File::Removed, false, Choice::KeepMine, Outcome::Reloaded, programs, programs, false},
    {File::Removed, false, Choice::TakeTheirs, Outcome::Reloaded, programs, programs, false},
    {File::Removed, true, Choice::KeepMine, Outcome::Conflict, mine, mine, true},
    {File::Removed, true, Choice::TakeTheirs, Outcome::Conflict, mine, programs, false},
    // A file touched, or put back as it was: nothing to choose, and the choice changes nothing.
    {File::Unchanged, false, Choice::KeepMine, Outcome::InStep, base, base, false},
    {File::Unchanged, false, Choice::TakeTheirs, Outcome::InStep, base, base, false},
    {File::Unchanged, true, Choice::KeepMine, Outcome::InStep, mine, mine, true},
    {File::Unchanged, true, Choice::TakeTheirs, Outcome::InStep, mine, mine, true},
};

class TrackConflictsTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { edits = std::make_unique<TrackEdits>(std::map<std::string, SyncTrack*>{{"primaryScene", &track}}); }

  SyncTrack track{"primaryScene", base};
  std::unique_ptr<TrackEdits> edits;
  TrackConflicts conflicts;
};

}  // namespace

TEST_P(TrackConflictsTest, AFileNeverReplacesUnsavedChangesUnasked) {
  const Case& c = GetParam();
  if (c.unsaved) {
    ASSERT_TRUE(edits->setKey("primaryScene", {40, 2, 1}));
  }
  const Keys onDisk = c.file == File::Changed ? theirs : c.file == File::Removed ? programs : base;

  EXPECT_EQ(conflicts.fileChanged(*edits, "primaryScene", onDisk, c.file == File::Removed), c.outcome);
  EXPECT_EQ(track.keys, c.keysAfterChange);
  const bool asks = c.outcome == Outcome::Conflict;
  EXPECT_EQ(conflicts.has("primaryScene"), asks);
  if (asks) {
    EXPECT_TRUE(edits->isUnsaved("primaryScene")) << "the autosave keeps them meanwhile";
    EXPECT_EQ(conflicts.pending().at("primaryScene").gone, c.file == File::Removed);
  }

  const bool chosen = c.choice == Choice::KeepMine ? conflicts.keepMine(*edits, "primaryScene")
                                                   : conflicts.takeTheirs(*edits, "primaryScene");
  EXPECT_EQ(chosen, asks);
  EXPECT_TRUE(conflicts.empty());
  EXPECT_EQ(track.keys, c.keysAfterChoice);
  EXPECT_EQ(edits->isUnsaved("primaryScene"), c.unsavedAfterChoice);
  if (asks && c.choice == Choice::KeepMine) {
    EXPECT_EQ(*edits->savedKeys("primaryScene"), onDisk) << "compared with the file as it is now";
  }
  if (asks && c.choice == Choice::TakeTheirs) {
    ASSERT_TRUE(edits->undo()) << "taking theirs is a step of undo";
    EXPECT_EQ(track.keys, mine);
    EXPECT_TRUE(edits->isUnsaved("primaryScene"));
  }
}

INSTANTIATE_TEST_SUITE_P(FileTrackChoice, TrackConflictsTest, testing::ValuesIn(cases));

// Once the track and its file agree again, nothing is left to choose.
TEST(TrackConflicts, AConflictEndsByItselfWhenTrackAndFileAgree) {
  SyncTrack track{"primaryScene", base};
  TrackEdits edits(std::map<std::string, SyncTrack*>{{"primaryScene", &track}});
  TrackConflicts conflicts;
  ASSERT_TRUE(edits.setKey("primaryScene", {40, 2, 1}));

  // The folder removed, then put back as it was.
  ASSERT_EQ(conflicts.fileChanged(edits, "primaryScene", programs, true), Outcome::Conflict);
  EXPECT_EQ(conflicts.fileChanged(edits, "primaryScene", base, false), Outcome::Settled);
  EXPECT_TRUE(conflicts.empty());
  EXPECT_EQ(track.keys, mine);
  EXPECT_TRUE(edits.isUnsaved("primaryScene"));

  // The other editor saves the very keys this one has.
  ASSERT_EQ(conflicts.fileChanged(edits, "primaryScene", theirs, false), Outcome::Conflict);
  EXPECT_EQ(conflicts.fileChanged(edits, "primaryScene", mine, false), Outcome::Settled);
  EXPECT_FALSE(edits.isUnsaved("primaryScene")) << "the file holds them";

  // Edits that make the track what the file holds.
  ASSERT_TRUE(edits.setKey("primaryScene", {300, 1, 0}));
  ASSERT_EQ(conflicts.fileChanged(edits, "primaryScene", theirs, false), Outcome::Conflict);
  EXPECT_TRUE(conflicts.settleAgreeing(edits).empty());
  ASSERT_TRUE(edits.deleteKey("primaryScene", 300));
  ASSERT_TRUE(edits.deleteKey("primaryScene", 40));
  EXPECT_TRUE(conflicts.settleAgreeing(edits).empty()) << "the base is not what the file holds";
  ASSERT_TRUE(edits.setKey("primaryScene", {200, 3, 0}));
  EXPECT_EQ(conflicts.settleAgreeing(edits), std::vector<std::string>{"primaryScene"});
  EXPECT_FALSE(edits.isUnsaved("primaryScene"));
}
