// The editor's transport: where the music is in rows, beats and bars, play and pause,
// steps, jumps and a looped row range. Requests made while a frame is drawn (a click in
// the panel) are carried out between passes of the frame loop, where a jump may step it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/frame_loop.h"
#include "engine/registries.h"

constexpr int rowsPerBeat = 8;
constexpr int rowsPerBar = 32;

// A music position in the units the panel shows.
struct MusicPlace {
  double seconds = 0;
  double row = 0;   // as the tracks read it
  double beat = 0;  // rows / 8
  double bar = 0;   // rows / 32
};
MusicPlace placeAt(double seconds);

// The row one step of `stepRows` (1 a row, 8 a beat, 32 a bar) takes the demo to from
// `row`: the next multiple of the step after the row it is in (forward), or the last one
// before that row (back); never below 0.
int steppedRow(double row, int stepRows, bool forward);

struct RowRange {
  int first = 0;
  int last = 0;  // played through to the end of this row
};

class Transport {
 public:
  MusicPlace place() const;
  bool paused() const;

  // Carried out by the next apply().
  void requestPause(bool pause) { pauseRequest_ = pause; }
  void requestRow(double row) { rowRequest_ = row; }
  void requestStep(int stepRows, bool forward);
  bool hasRequests() const { return pauseRequest_.has_value() || rowRequest_.has_value(); }
  // A range to play over and over; nullopt plays on.
  void setLoop(std::optional<RowRange> range) { loop_ = range; }
  const std::optional<RowRange>& loop() const { return loop_; }

  // Between passes: carries out the requests and keeps a loop inside its range; a jump is
  // handed to `jump` as the frame to go to. While `jumping` the music stands where the jump
  // has got to, so the loop's range waits for it.
  void apply(const std::function<void(std::int64_t frame)>& jump, bool jumping = false);

 private:
  std::optional<bool> pauseRequest_;
  std::optional<double> rowRequest_;
  std::optional<RowRange> loop_;
};
