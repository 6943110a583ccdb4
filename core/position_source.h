// Where the frame loop reads the music position: the live stream, or the offline clock
// used for screenshots and capture.
#pragma once

class PositionSource {
 public:
  virtual ~PositionSource() = default;
  // Seconds of music heard so far.
  virtual double position() = 0;
};
