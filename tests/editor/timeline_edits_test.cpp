// The timeline's edits of many keys at once: each is one step of undo, keys that land on a
// taken row replace its key, and time inserted or deleted moves every later key.
#include "editor/timeline_edits.h"

#include <gtest/gtest.h>

#include "editor/row_snapping.h"

namespace {

using Keys = std::vector<SyncKey>;
using Rows = std::vector<int>;

// Two tracks: "a" with keys at 0, 8, 16, 32 (values 0, 8, 16, 32), "b" at 4 and 40.
class TimelineEditsTest : public ::testing::Test {
 protected:
  // Tests call SetUp again to reset both tracks and get a fresh TrackEdits with an empty undo
  // history; the map holds pointers to a and b, which live as long as the fixture.
  void SetUp() override {
    a.name = "a";
    // Keys are row, value, interpolation, and each value equals its row, so a moved key still
    // shows where it came from.
    a.keys = {{0, 0, 0}, {8, 8, 1}, {16, 16, 2}, {32, 32, 3}};
    b.name = "b";
    b.keys = {{4, 4, 0}, {40, 40, 1}};
    edits = std::make_unique<TrackEdits>(std::map<std::string, SyncTrack*>{{"a", &a}, {"b", &b}});
  }

  // The rows come in stored order, so the comparisons below also check that keys stay sorted by
  // row.
  static Rows rows(const SyncTrack& track) {
    Rows r;
    for (const SyncKey& key : track.keys) r.push_back(key.row);
    return r;
  }
  KeySelection select(std::initializer_list<KeyRef> keys) {
    KeySelection s;
    for (const KeyRef& key : keys) s.add(key);
    return s;
  }
  // Undo brings both tracks back in one step.
  void expectOneStepUndo() {
    const Keys aAfter = a.keys;
    const Keys bAfter = b.keys;
    ASSERT_TRUE(edits->undo());
    EXPECT_TRUE(sameKeys(a.keys, aBefore));
    EXPECT_TRUE(sameKeys(b.keys, bBefore));
    EXPECT_FALSE(edits->canUndo());
    ASSERT_TRUE(edits->redo());
    EXPECT_TRUE(sameKeys(a.keys, aAfter));
    EXPECT_TRUE(sameKeys(b.keys, bAfter));
  }

  SyncTrack a;
  SyncTrack b;
  // These must match what SetUp puts in a and b, since expectOneStepUndo compares against them.
  Keys aBefore{{0, 0, 0}, {8, 8, 1}, {16, 16, 2}, {32, 32, 3}};
  Keys bBefore{{4, 4, 0}, {40, 40, 1}};
  std::unique_ptr<TrackEdits> edits;
};

struct MoveCase {
  const char* name;
  std::vector<KeyRef> selected;
  int delta;
  Rows aRows;
  Rows bRows;
  std::vector<KeyRef> selectedAfter;
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.name; }

class KeyMoves : public TimelineEditsTest, public ::testing::WithParamInterface<MoveCase> {};

}  // namespace

TEST_P(KeyMoves, MoveTheSelectionAsOneStep) {
  const MoveCase& c = GetParam();
  KeySelection selection;
  for (const KeyRef& key : c.selected) selection.add(key);
  KeyDrag drag(*edits, selection);
  // The drag passes other rows on its way, as a pointer does.
  drag.moveBy(*edits, c.delta / 2 + 1);
  // moveBy takes the offset from where the drag began, not from the last call: with a delta of 2,
  // the first call already reaches row 10 and the second leaves it there, since 8 + 2 = 10.
  const KeySelection moved = drag.moveBy(*edits, c.delta);
  drag.end(*edits);
  EXPECT_EQ(rows(a), c.aRows);
  EXPECT_EQ(rows(b), c.bRows);
  EXPECT_EQ(std::vector<KeyRef>(moved.keys().begin(), moved.keys().end()), c.selectedAfter);
  expectOneStepUndo();
}

// A selected key is never replaced by another selected key (16 moves on to 24 when 8 moves onto
// 16), and keys passed on the way stay. The move is clamped so the earliest key stops at row 0
// with the gaps kept: -20 on rows 4 and 8 becomes -4.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyMoves,
    testing::Values(
        MoveCase{"oneKeyLater", {{"a", 8}}, 2, {0, 10, 16, 32}, {4, 40}, {{"a", 10}}},
        MoveCase{"ontoAKeyReplacesIt", {{"a", 8}}, 8, {0, 16, 32}, {4, 40}, {{"a", 16}}},
        MoveCase{"pastItsNeighbours", {{"a", 0}, {"a", 8}}, 20, {16, 20, 28, 32}, {4, 40}, {{"a", 20}, {"a", 28}}},
        MoveCase{"acrossTracks", {{"a", 32}, {"b", 40}}, -30, {0, 2, 8, 16}, {4, 10}, {{"a", 2}, {"b", 10}}},
        MoveCase{"neverBeforeRowZero", {{"a", 8}, {"b", 4}}, -20, {0, 4, 16, 32}, {0, 40}, {{"a", 4}, {"b", 0}}},
        MoveCase{"swapPlacesWithinTheSelection", {{"a", 8}, {"a", 16}}, 8, {0, 16, 24, 32}, {4, 40},
                 {{"a", 16}, {"a", 24}}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Only the row changes; the value 16 and interpolation 2 go with the key.
TEST_F(TimelineEditsTest, AMovedKeyKeepsItsValueAndInterpolation) {
  KeyDrag drag(*edits, select({{"a", 16}}));
  drag.moveBy(*edits, 4);
  drag.end(*edits);
  EXPECT_EQ(*edits->keyAt("a", 20), (SyncKey{20, 16, 2}));
}

// The value offset is also taken from the drag's start: 1.5 on top of 8 gives 9.5 at row 10, and
// 1.5 on top of 4 gives 5.5 at row 6. The label comes from the given name and the count of keys.
TEST_F(TimelineEditsTest, ACurveDragMovesValueAndRowInOneStep) {
  KeyDrag drag(*edits, select({{"a", 8}, {"b", 4}}), "drag");
  drag.moveBy(*edits, 1, 0.5f);
  drag.moveBy(*edits, 2, 1.5f);
  drag.end(*edits);
  EXPECT_EQ(*edits->keyAt("a", 10), (SyncKey{10, 9.5f, 1}));
  EXPECT_EQ(*edits->keyAt("b", 6), (SyncKey{6, 5.5f, 0}));
  EXPECT_EQ(edits->undoLabel(), "drag 2 keys");
  expectOneStepUndo();
}

TEST_F(TimelineEditsTest, TwoDragsAreTwoSteps) {
  KeyDrag first(*edits, select({{"a", 8}}));
  first.moveBy(*edits, 1);
  first.end(*edits);
  // The second drag selects row 9 because the first drag put the key there.
  KeyDrag second(*edits, select({{"a", 9}}));
  second.moveBy(*edits, 1);
  second.end(*edits);
  ASSERT_TRUE(edits->undo());
  EXPECT_EQ(rows(a), (Rows{0, 9, 16, 32}));
}

namespace {

struct SnapCase {
  int anchor;
  double target;
  RowSnap snap;
  int delta;
};

}  // namespace

// The anchor lands on the nearest multiple of the grid, and halves round up. The cases imply 1 row
// for Row, 8 for Beat and 32 for Bar: 112 is 3.5 bars and goes to 128 (delta 32), 300 goes to 288
// (delta 168), and -40 stops at row 0 (delta -5).
TEST(KeyDragSnapping, PutsTheAnchorOnTheNearestRowBeatOrBar) {
  const SnapCase cases[] = {
      {96, 100.4, RowSnap::Row, 4},  {96, 100.6, RowSnap::Row, 5},   {96, 101.0, RowSnap::Beat, 8},
      {96, 99.9, RowSnap::Beat, 0},  {96, 111.0, RowSnap::Bar, 0},   {96, 112.0, RowSnap::Bar, 32},
      {100, 100.0, RowSnap::Beat, 4}, {5, -40.0, RowSnap::Bar, -5},  {120, 300.0, RowSnap::Bar, 168},
  };
  for (const SnapCase& c : cases) {
    EXPECT_EQ(KeyDrag::rowDeltaFor(c.anchor, c.target, rowsOf(c.snap)), c.delta)
        << c.anchor << " to " << c.target << " by " << nameOf(c.snap);
  }
}

// A selected row without a key is skipped and left out of the count in the label, and the
// selection is emptied.
TEST_F(TimelineEditsTest, DeleteRemovesTheSelectionInOneStep) {
  KeySelection selection = select({{"a", 8}, {"b", 40}, {"b", 41}});  // 41 holds no key
  ASSERT_TRUE(deleteKeys(*edits, selection));
  EXPECT_EQ(rows(a), (Rows{0, 16, 32}));
  EXPECT_EQ(rows(b), (Rows{4}));
  EXPECT_TRUE(selection.empty());
  EXPECT_EQ(edits->undoLabel(), "delete 2 keys");
  expectOneStepUndo();
}

namespace {

struct PasteCase {
  const char* name;
  std::vector<KeyRef> copied;
  int at;
  Rows aRows;
  Rows bRows;
};

std::ostream& operator<<(std::ostream& out, const PasteCase& c) { return out << c.name; }

class Pastes : public TimelineEditsTest, public ::testing::WithParamInterface<PasteCase> {};

}  // namespace

// Copied keys keep their offsets from the earliest copied row, and that row goes to at: b's 4 and
// a's 8 pasted at 100 land on 100 and 104.
TEST_P(Pastes, KeepTheRowsBetweenKeysAndTheirTracks) {
  const PasteCase& c = GetParam();
  KeySelection selection;
  for (const KeyRef& key : c.copied) selection.add(key);
  const KeyClipboard clipboard = copyKeys(*edits, selection);
  ASSERT_TRUE(pasteKeys(*edits, clipboard, c.at, selection));
  EXPECT_EQ(rows(a), c.aRows);
  EXPECT_EQ(rows(b), c.bRows);
  EXPECT_EQ(selection.size(), clipboard.size()) << "the pasted keys are selected";
  EXPECT_EQ(selection.firstRow(), c.at);
  expectOneStepUndo();
}

// Pasted keys replace keys on their rows. Rows 8, 16 and 32 pasted at 16 land on 16, 24 and 40, so
// 16 is replaced and 32 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pastes,
    testing::Values(PasteCase{"ontoEmptyRows", {{"a", 8}, {"b", 4}}, 100, {0, 8, 16, 32, 104}, {4, 40, 100}},
                    PasteCase{"overKeys", {{"a", 0}, {"a", 8}}, 8, {0, 8, 16, 32}, {4, 40}},
                    PasteCase{"overlappingItself", {{"a", 8}, {"a", 16}, {"a", 32}}, 16, {0, 8, 16, 24, 32, 40},
                              {4, 40}}),
    [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

// The key on row 32 takes the copied value 16 and interpolation 2.
TEST_F(TimelineEditsTest, APasteOverKeysTakesTheCopiedValues) {
  KeySelection selection = select({{"a", 16}});
  const KeyClipboard clipboard = copyKeys(*edits, selection);
  ASSERT_TRUE(pasteKeys(*edits, clipboard, 32, selection));
  EXPECT_EQ(*edits->keyAt("a", 32), (SyncKey{32, 16, 2}));
}

// Clipboard rows are offsets from the paste row, so b's key at 2 lands on 62; a track the editor
// does not hold is skipped, and a paste with nothing left returns false.
TEST_F(TimelineEditsTest, APasteLeavesOutTracksTheEditorDoesNotHold) {
  KeySelection selection;
  const KeyClipboard clipboard{{"gone", {0, 1, 0}}, {"b", {2, 7, 0}}};
  ASSERT_TRUE(pasteKeys(*edits, clipboard, 60, selection));
  EXPECT_EQ(rows(b), (Rows{4, 40, 62}));
  EXPECT_EQ(selection.size(), 1u);
  EXPECT_FALSE(pasteKeys(*edits, {{"gone", {0, 1, 0}}}, 60, selection)) << "nothing to paste";
}

// The copy starts at the first multiple of the grid, counted from the first row, that clears the 9
// rows: 9 on a grid of 1, 16 on 8, and 32 on 32. A copy landing on 16 or 32 replaces the key
// there.
TEST_F(TimelineEditsTest, DuplicatePutsACopyAfterTheSpanOnTheGrid) {
  // The keys at 0 and 8 span 9 rows.
  struct Case {
    int grid;
    int copyAt;
    Rows aRows;
  };
  for (const Case& c : {Case{1, 9, {0, 8, 9, 16, 17, 32}}, Case{8, 16, {0, 8, 16, 24, 32}},
                        Case{32, 32, {0, 8, 16, 32, 40}}}) {
    // Each case needs the original keys and an empty history, because expectOneStepUndo leaves the
    // previous case's edit redone.
    SetUp();
    KeySelection selection = select({{"a", 0}, {"a", 8}});
    ASSERT_TRUE(duplicateKeys(*edits, selection, c.grid)) << c.grid;
    EXPECT_EQ(rows(a), c.aRows) << "grid " << c.grid;
    EXPECT_EQ(selection.firstRow(), c.copyAt) << "the copy is selected";
    EXPECT_EQ(selection.size(), 2u);
    expectOneStepUndo();
  }
}

TEST_F(TimelineEditsTest, InsertedTimeMovesTheLaterKeysOfTheTracksInScope) {
  KeySelection selection = select({{"a", 16}, {"b", 40}});
  // An empty scope means all tracks; every key at row 16 or later moves 8 rows, and the selection
  // follows its keys.
  ASSERT_TRUE(insertTime(*edits, 16, 8, {}, selection));
  EXPECT_EQ(rows(a), (Rows{0, 8, 24, 40})) << "a key on the row itself moves";
  EXPECT_EQ(rows(b), (Rows{4, 48}));
  EXPECT_TRUE(selection.contains({"a", 24}));
  EXPECT_TRUE(selection.contains({"b", 48}));
  EXPECT_EQ(edits->undoLabel(), "insert 8 rows at row 16 in all tracks");
  expectOneStepUndo();

  SetUp();
  selection = select({{"b", 40}});
  // With scope a alone, the keys from row 5 on move 10 rows (8 to 18, 16 to 26, 32 to 42), and b's
  // selected key stays put.
  ASSERT_TRUE(insertTime(*edits, 5, 10, {"a"}, selection));
  EXPECT_EQ(rows(a), (Rows{0, 18, 26, 42}));
  EXPECT_EQ(rows(b), (Rows{4, 40})) << "out of scope";
  EXPECT_TRUE(selection.contains({"b", 40}));
}

TEST_F(TimelineEditsTest, DeletedTimeSwallowsItsKeysAndPullsTheLaterOnesIn) {
  KeySelection selection = select({{"a", 8}, {"a", 32}});
  // Rows 4 to 15 go: keys inside them (a's 8 and b's 4) are removed, and later keys move 12 rows
  // earlier, so 16 becomes 4, 32 becomes 20 and 40 becomes 28.
  ASSERT_TRUE(deleteTime(*edits, 4, 12, {}, selection));  // rows 4 to 15
  EXPECT_EQ(rows(a), (Rows{0, 4, 20}));
  EXPECT_EQ(rows(b), (Rows{28}));
  EXPECT_EQ(std::vector<KeyRef>(selection.keys().begin(), selection.keys().end()), (std::vector<KeyRef>{{"a", 20}}))
      << "the swallowed key leaves the selection";
  EXPECT_EQ(edits->undoLabel(), "delete rows 4 to 15 in all tracks");
  expectOneStepUndo();

  SetUp();
  // The selection is a local that still refers to the keys before SetUp, so it is cleared by hand.
  selection.clear();
  ASSERT_TRUE(deleteTime(*edits, 0, 40, {"b"}, selection));
  EXPECT_EQ(rows(b), (Rows{0})) << "the key at the range's end moves onto its start";
  EXPECT_EQ(rows(a), (Rows{0, 8, 16, 32}));
  // Both return false when no key would change: a count of 0 rows, or an insert after the last
  // key.
  EXPECT_FALSE(deleteTime(*edits, 100, 0, {}, selection)) << "no rows, no change";
  EXPECT_FALSE(insertTime(*edits, 100, 5, {}, selection)) << "nothing after row 100";
}

TEST_F(TimelineEditsTest, SelectedKeysTakeAValueOrAnInterpolationInOneStep) {
  const KeySelection selection = select({{"a", 8}, {"b", 40}});
  // std::nullopt leaves that part of each key as it is; here only the interpolation is set.
  ASSERT_TRUE(setSelectedKeys(*edits, selection, std::nullopt, 2));
  EXPECT_EQ(*edits->keyAt("a", 8), (SyncKey{8, 8, 2}));
  EXPECT_EQ(*edits->keyAt("b", 40), (SyncKey{40, 40, 2}));
  EXPECT_EQ(edits->undoLabel(), "set the interpolation of 2 keys");
  expectOneStepUndo();
  ASSERT_TRUE(setSelectedKeys(*edits, selection, 3.0f, std::nullopt));
  EXPECT_EQ(edits->keyAt("a", 8)->value, 3);
  // Both calls return false: 7 is not an interpolation, and a value of 3 is already held.
  EXPECT_FALSE(setSelectedKeys(*edits, selection, std::nullopt, 7)) << "no such interpolation";
  EXPECT_FALSE(setSelectedKeys(*edits, selection, 3.0f, std::nullopt)) << "nothing to change";
}
