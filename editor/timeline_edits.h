// The timeline's edits of many keys at once, each one step of undo in TrackEdits however
// many tracks it touches: delete, copy and paste, duplicate, moves by a drag (in rows, and
// in value on the curves), and time inserted or deleted over a range of rows.
//
// Wherever keys land on a row that holds a key already, they replace it: a move, a paste
// or a duplicate wins over what was there (undo brings it back).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/key_selection.h"
#include "editor/track_edits.h"

// "1 key", "3 keys".
std::string keyCount(std::size_t count);

// Removes the selected keys; the selection is emptied.
bool deleteKeys(TrackEdits& edits, KeySelection& selection);

// Keys taken from the tracks, their rows counted from the first row copied.
struct CopiedKey {
  std::string track;
  SyncKey key;
};
using KeyClipboard = std::vector<CopiedKey>;

KeyClipboard copyKeys(const TrackEdits& edits, const KeySelection& selection);
// Puts the copied keys into their tracks with the first copied row at `row`, keeping the
// rows between them; tracks the model does not hold are left out. `selection` becomes
// the pasted keys. False when nothing changes.
bool pasteKeys(TrackEdits& edits, const KeyClipboard& clipboard, int row, KeySelection& selection,
               const std::string& what = "paste");
// A copy of the selected keys right after their span, moved by the span's length rounded
// up to `grid` rows (a bar's keys duplicate onto the next bar with bar snapping). The
// selection becomes the copy.
bool duplicateKeys(TrackEdits& edits, KeySelection& selection, int grid);

// `count` rows of nothing put in at `row`: the keys at and after it move later. In the
// named tracks, or in every track when `tracks` is empty. The selection moves with its keys.
bool insertTime(TrackEdits& edits, int row, int count, const std::vector<std::string>& tracks,
                KeySelection& selection);
// The rows [first, first + count) taken out: their keys go, the later ones move earlier.
bool deleteTime(TrackEdits& edits, int first, int count, const std::vector<std::string>& tracks,
                KeySelection& selection);

// A drag of the selected keys: each update puts them at their place before the drag
// moved by whole rows (and, on the curves, by a value), so the whole drag is one step of
// undo. Keys never move before row 0.
class KeyDrag {
 public:
  // `verb` names the step: "move 3 keys" on the dope sheet, "drag 1 key" on the curves.
  KeyDrag(TrackEdits& edits, const KeySelection& selection, std::string verb = "move");

  // The row move that puts `anchorRow` on the row nearest `targetRow` on the grid (1, 8
  // or 32 rows).
  static int rowDeltaFor(int anchorRow, double targetRow, int grid);

  // Moves the keys by `rowDelta` rows and adds `valueDelta` to their values; returns the
  // selection where they are now.
  KeySelection moveBy(TrackEdits& edits, int rowDelta, float valueDelta = 0);
  // Ends the drag: the next change starts a step of its own.
  void end(TrackEdits& edits) { edits.sealLastEdit(); }

  int rowDelta() const { return rowDelta_; }

 private:
  std::map<std::string, std::vector<SyncKey>> before_;  // the selected keys' tracks as the drag began
  KeySelection selection_;
  std::string what_;
  int firstRow_ = 0;
  int rowDelta_ = 0;
};

// Gives every selected key `value`, `type` or both, as one step.
bool setSelectedKeys(TrackEdits& edits, const KeySelection& selection, std::optional<float> value,
                     std::optional<int> type);
