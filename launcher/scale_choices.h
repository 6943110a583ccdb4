// The start-up dialog's Scale choice: the share of the window's size the frames are drawn
// at, then scaled up to the window. Below 100 % for machines without a GPU that would
// rather show a smooth picture than a sharp one. The first entry is the default.
#pragma once

#include <algorithm>
#include <iterator>

struct ScaleChoice {
  const char* text;
  float scale;
};

inline constexpr ScaleChoice scaleChoices[] = {{"100 %", 1.0f}, {"75 %", 0.75f}, {"50 %", 0.5f}, {"25 %", 0.25f}};

// The scale at entry p of the list; entries out of range are clamped.
inline float scaleForEntry(int entry) {
  const int last = static_cast<int>(std::size(scaleChoices)) - 1;
  return scaleChoices[std::clamp(entry, 0, last)].scale;
}
