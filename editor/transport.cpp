/*
 * Converts the music clock into rows, beats and bars, and holds the panel's pause, row and step
 * requests in optionals until apply() carries them out between passes of the frame loop. apply()
 * handles them in a fixed order: the pause first, then a row jump clamped to the music's length,
 * then a check that jumps back to the loop's first row when playback has left the loop.
 */
#include "editor/transport.h"

#include <algorithm>
#include <cmath>

#include "core/demo_state.h"
#include "engine/music.h"
#include "engine/seeking.h"

MusicPlace placeAt(double seconds) {
  MusicPlace place;
  place.seconds = seconds;
  // rowDuration is seconds per row, and beat and bar stay fractional: row 40 is beat 5 and bar
  // 1.25.
  place.row = seconds / static_cast<double>(rowDuration);
  place.beat = place.row / rowsPerBeat;
  place.bar = place.row / rowsPerBar;
  return place;
}

int steppedRow(double row, int stepRows, bool forward) {
  const int current = static_cast<int>(std::floor(row));
  // From row 9.5 with a step of 8, current is 9; forward gives 16 and back gives (9 - 1) / 8 * 8 =
  // 8. From row 8, back gives 0, because a row on a multiple goes to the one before it.
  if (forward) return (current / stepRows + 1) * stepRows;
  if (current <= 0) return 0;
  return (current - 1) / stepRows * stepRows;
}

MusicPlace Transport::place() const { return placeAt(musicPosition()); }

bool Transport::paused() const { return musicPaused(); }

void Transport::requestStep(int stepRows, bool forward) {
  // A step made before apply() has run builds on the pending row, so two quick clicks move two
  // steps.
  const double from = rowRequest_ ? *rowRequest_ : place().row;
  rowRequest_ = steppedRow(from, stepRows, forward);
}

void Transport::apply(const std::function<void(std::int64_t frame)>& jump, bool jumping) {
  if (pauseRequest_) {
    setMusicPaused(*pauseRequest_);
    pauseRequest_.reset();
  }
  const double lastRow = musicLength() / static_cast<double>(rowDuration);
  if (rowRequest_) {
    // The jump is kept to the start of the last whole row. The outer max keeps the upper bound at
    // 0 when the music is shorter than one row.
    const double row = std::clamp(*rowRequest_, 0.0, std::max(0.0, lastRow - 1));
    rowRequest_.reset();
    jump(frameAtRow(row));
  }
  if (loop_ && !paused() && !jumping) {
    const double row = place().row;
    // last + 1 because the loop plays to the end of its last row. This is skipped while paused or
    // jumping, so a stalled position is not taken as outside the range.
    if (row >= loop_->last + 1 || row < loop_->first) jump(frameAtRow(loop_->first));
  }
}
