// What the timeline's ruler marks at a zoom: bar lines numbered from bar 1 at row 0 (every
// bar, or every 2nd, 4th … when they crowd), beat lines and their numbers ("5.3", bar 5
// beat 3) once beats are wide enough, row ticks and row numbers, and the time in seconds.
// Labels never come closer than their width.
#pragma once

#include <string>

struct RulerScale {
  int barLabelEvery = 1;   // bars between numbered bar lines
  bool beatLines = false;
  bool beatLabels = false;
  bool rowTicks = false;
  int rowLabelEvery = 32;  // rows between row numbers
  double secondsEvery = 1;
};

RulerScale rulerScaleFor(double pixelsPerRow);

// "5" for the bar that starts at row 128; "5.3" for the beat at row 144.
std::string barLabel(int row);
std::string beatLabel(int row);
// "1:05", or "1:05.5" for a time between whole seconds.
std::string secondsLabel(double seconds);
