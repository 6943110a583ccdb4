// The editor's model: key edits act on the live track at once, undo and redo walk them
// back and forth, and the model knows what is unsaved.
#include "editor/track_edits.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<SyncKey>;

// Each test starts from fresh tracks: primaryScene with keys at rows 0, 96 and 1856, transtionMix
// with keys at 1896 and 1916, and a TrackEdits holding pointers to both.
class TrackEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.name = "primaryScene";
    scene.keys = {{0, 5, 0}, {96, 0, 0}, {1856, 5, 0}};
    mix.name = "transtionMix";
    mix.keys = {{1896, 0, 1}, {1916, 1, 0}};
    // Only the names in this map can be edited, so any other name, such as noSuchTrack in the
    // tests below, is refused.
    edits = std::make_unique<TrackEdits>(std::map<std::string, SyncTrack*>{{"primaryScene", &scene}, {"transtionMix", &mix}});
  }

  // Returns the rows of the track's keys in stored order, so comparing the result with a sorted
  // list checks both which rows exist and their order.
  static std::vector<int> rows(const SyncTrack& track) {
    std::vector<int> r;
    for (const SyncKey& key : track.keys) r.push_back(key.row);
    return r;
  }

  SyncTrack scene;
  SyncTrack mix;
  // Declared after the tracks it points to, so it is destroyed before them.
  std::unique_ptr<TrackEdits> edits;
};

}  // namespace

TEST_F(TrackEditsTest, EditsActOnTheLiveTrackAndKeepItsKeysInOrder) {
  EXPECT_TRUE(edits->setKey("primaryScene", {400, 2, 0}));
  EXPECT_EQ(rows(scene), (std::vector<int>{0, 96, 400, 1856}));
  EXPECT_EQ(scene.keyCount(), 4);
  // Row 500 lies between the new key at 400 and the key at 1856, and reading there gives 2, the
  // new key's value, with no save or reload in between.
  EXPECT_EQ(trackValueAt(scene, 500), 2.0) << "the demo reads the new key at once";

  // Moving the key from 400 to 50 puts it back into row order: 0, 50, 96, 1856.
  EXPECT_TRUE(edits->moveKey("primaryScene", 400, 50));
  EXPECT_EQ(rows(scene), (std::vector<int>{0, 50, 96, 1856}));
  EXPECT_TRUE(edits->setValue("primaryScene", 50, 3));
  EXPECT_TRUE(edits->setType("primaryScene", 50, 2));
  // A key is row, value and type, so setting value 3 and then type 2 on row 50 gives {50, 3, 2}.
  EXPECT_EQ(*edits->keyAt("primaryScene", 50), (SyncKey{50, 3, 2}));
  EXPECT_TRUE(edits->setKey("primaryScene", {50, 4, 1})) << "a key at a taken row replaces it";
  EXPECT_EQ(scene.keyCount(), 4);
  EXPECT_TRUE(edits->deleteKey("primaryScene", 50));
  EXPECT_EQ(rows(scene), (std::vector<int>{0, 96, 1856}));
}

TEST_F(TrackEditsTest, EditsThatDoNotApplyChangeNothing) {
  // Every call below is refused, so the keys must still match this copy and no undo step may
  // exist.
  const Keys before = scene.keys;
  EXPECT_FALSE(edits->setKey("noSuchTrack", {0, 1, 0}));
  EXPECT_FALSE(edits->setKey("primaryScene", {10, 1, 4})) << "interpolation types are 0 to 3";
  EXPECT_FALSE(edits->deleteKey("primaryScene", 10));
  EXPECT_FALSE(edits->moveKey("primaryScene", 0, 96)) << "the target row is taken";
  EXPECT_FALSE(edits->moveKey("primaryScene", 10, 20));
  EXPECT_FALSE(edits->setValue("primaryScene", 10, 1));
  EXPECT_FALSE(edits->setValue("primaryScene", 96, 0)) << "the same value is no change";
  EXPECT_FALSE(edits->setType("primaryScene", 96, -1));
  EXPECT_TRUE(sameKeys(scene.keys, before));
  EXPECT_FALSE(edits->canUndo());
}

// Three edits on two tracks make three undo steps, and undo takes them newest first.
TEST_F(TrackEditsTest, UndoAndRedoWalkTheStepsAcrossTracks) {
  edits->setKey("primaryScene", {400, 2, 0});
  edits->deleteKey("transtionMix", 1916);
  edits->moveKey("primaryScene", 400, 500);
  EXPECT_EQ(edits->undoLabel(), "move key 400 of primaryScene to 500");

  ASSERT_TRUE(edits->undo());
  EXPECT_EQ(rows(scene), (std::vector<int>{0, 96, 400, 1856}));
  ASSERT_TRUE(edits->undo());
  EXPECT_EQ(rows(mix), (std::vector<int>{1896, 1916}));
  EXPECT_EQ(mix.keyCount(), 2);
  EXPECT_EQ(edits->redoLabel(), "delete key 1916 of transtionMix");
  ASSERT_TRUE(edits->redo());
  EXPECT_EQ(rows(mix), (std::vector<int>{1896}));

  // Changing the type of 1896 from 1 to 0 is a real change, so it becomes a step and clears the
  // redo side.
  edits->setType("transtionMix", 1896, 0);
  EXPECT_FALSE(edits->canRedo()) << "a new edit drops what could be redone";
  // Undo runs until it returns false, taking back the setType, the delete and the first setKey, so
  // both tracks end at the fixture's keys.
  while (edits->undo()) {
  }
  EXPECT_EQ(rows(scene), (std::vector<int>{0, 96, 1856}));
  EXPECT_EQ(*edits->keyAt("transtionMix", 1896), (SyncKey{1896, 0, 1}));
  EXPECT_FALSE(edits->undo());
}

TEST_F(TrackEditsTest, ADragOfOneValueIsOneStepUntilSealed) {
  // Three changes to the same key's value, from 1 to 0.25, 0.5 and 0.75, merge into one step;
  // sealLastEdit ends that merge, so 0.9 starts a step of its own.
  for (float v : {0.25f, 0.5f, 0.75f}) edits->setValue("transtionMix", 1916, v);
  edits->sealLastEdit();
  edits->setValue("transtionMix", 1916, 0.9f);
  ASSERT_TRUE(edits->undo());
  EXPECT_EQ(edits->keyAt("transtionMix", 1916)->value, 0.75f);
  ASSERT_TRUE(edits->undo());
  // The second undo reaches the fixture's value of 1, and canUndo then being false shows that the
  // three drag values formed one step.
  EXPECT_EQ(edits->keyAt("transtionMix", 1916)->value, 1.0f);
  EXPECT_FALSE(edits->canUndo());
}

TEST_F(TrackEditsTest, UnsavedIsWhatDiffersFromTheLastSave) {
  EXPECT_FALSE(edits->hasUnsaved());
  edits->setKey("primaryScene", {400, 2, 0});
  EXPECT_EQ(edits->unsavedTracks(), std::vector<std::string>{"primaryScene"});
  // Unsaved follows the position in the undo history relative to the last save, so undoing back to
  // the saved state clears it.
  edits->undo();
  EXPECT_FALSE(edits->hasUnsaved()) << "undone back to what was saved";
  edits->redo();
  edits->markSaved();
  EXPECT_FALSE(edits->hasUnsaved());
  edits->undo();
  EXPECT_TRUE(edits->hasUnsaved()) << "undoing past a save is a change again";
}

TEST_F(TrackEditsTest, ReplacedKeysAreSortedWithOneKeyARow) {
  // Row 20 appears twice; a single key is kept for it and the result is sorted to 10, 20. The undo
  // label is the given word followed by the track's name.
  EXPECT_TRUE(edits->replaceKeys("transtionMix", {{20, 1, 0}, {10, 2, 1}, {20, 3, 0}}, "load"));
  EXPECT_EQ(rows(mix), (std::vector<int>{10, 20}));
  EXPECT_EQ(edits->undoLabel(), "load transtionMix");
}

TEST_F(TrackEditsTest, AChangeOfSeveralTracksIsOneStep) {
  const Keys sceneBefore = scene.keys;
  const Keys mixBefore = mix.keys;
  // A name that is not a track, here noSuchTrack, is passed over and does not make the whole
  // change fail.
  ASSERT_TRUE(edits->changeTracks({{"primaryScene", {{0, 5, 0}}}, {"transtionMix", {{10, 1, 1}}}, {"noSuchTrack", {}}},
                                  "paste 2 keys"));
  EXPECT_EQ(rows(scene), (std::vector<int>{0}));
  EXPECT_EQ(rows(mix), (std::vector<int>{10}));
  EXPECT_EQ(edits->unsavedTracks(), (std::vector<std::string>{"primaryScene", "transtionMix"}));
  ASSERT_TRUE(edits->undo());
  EXPECT_TRUE(sameKeys(scene.keys, sceneBefore));
  EXPECT_TRUE(sameKeys(mix.keys, mixBefore));
  EXPECT_FALSE(edits->canUndo()) << "both tracks came back in one step";
  ASSERT_TRUE(edits->redo());
  EXPECT_EQ(rows(mix), (std::vector<int>{10}));
  // Giving primaryScene the keys it already has is no change, so changeTracks returns false and
  // adds no step.
  EXPECT_FALSE(edits->changeTracks({{"primaryScene", scene.keys}}, "nothing")) << "no change, no step";
}

TEST_F(TrackEditsTest, ADragOverSeveralTracksIsOneStepAndLeavesNoneWhenItComesBack) {
  const Keys sceneBefore = scene.keys;
  for (int row : {10, 20, 30}) {
    // With the last argument true, calls with the same label merge into one step, so the moves to
    // rows 10, 20 and 30 end as a single step.
    edits->changeTracks({{"primaryScene", {{row, 5, 0}}}, {"transtionMix", {{row, 1, 0}}}}, "move 2 keys", true);
  }
  edits->sealLastEdit();
  EXPECT_EQ(edits->undoLabel(), "move 2 keys");
  ASSERT_TRUE(edits->undo());
  EXPECT_TRUE(sameKeys(scene.keys, sceneBefore));
  EXPECT_FALSE(edits->canUndo());

  // Out and back to where it began: no step at all.
  edits->changeTracks({{"primaryScene", {{7, 5, 0}}}}, "move 1 key", true);
  // The merged step now ends where it began, so sealing it leaves nothing to undo.
  edits->changeTracks({{"primaryScene", sceneBefore}}, "move 1 key", true);
  edits->sealLastEdit();
  EXPECT_FALSE(edits->canUndo());
  EXPECT_TRUE(sameKeys(scene.keys, sceneBefore));
}
