/*
 * Chooses, from the zoom in pixels per row, how densely the timeline ruler draws bar lines, beat
 * lines, row ticks and labels, and formats those labels; a bar is 32 rows and a beat 8.
 */
#include "editor/ruler_scale.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/demo_state.h"

namespace {

constexpr double barLabelWidth = 34;
constexpr double beatLabelWidth = 30;
constexpr double rowLabelWidth = 38;
constexpr double secondsLabelWidth = 44;
constexpr double rowsPerSecond = 1.0 / static_cast<double>(rowDuration);

}  // namespace

RulerScale rulerScaleFor(double pixelsPerRow) {
  RulerScale scale;
  scale.barLabelEvery = 1;
  // Bar spacing doubles until a numbered bar is at least 34 pixels wide: at 0.25 pixels per row a
  // bar is 8 pixels, so every 8th bar is numbered; the cap ends the loop at a zoom of 0.
  while (scale.barLabelEvery * 32 * pixelsPerRow < barLabelWidth && scale.barLabelEvery < 1 << 20) {
    scale.barLabelEvery *= 2;
  }
  scale.beatLines = 8 * pixelsPerRow >= 6;
  scale.beatLabels = 8 * pixelsPerRow >= beatLabelWidth;
  scale.rowTicks = pixelsPerRow >= 4;
  scale.rowLabelEvery = 1;
  while (scale.rowLabelEvery * pixelsPerRow < rowLabelWidth && scale.rowLabelEvery < 1 << 20) scale.rowLabelEvery *= 2;
  constexpr std::array<double, 11> steps = {0.25, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300};
  scale.secondsEvery = steps.back();
  for (double step : steps) {
    // The smallest step whose label fits wins; with none, labels come every 300 seconds.
    if (step * rowsPerSecond * pixelsPerRow >= secondsLabelWidth) {
      scale.secondsEvery = step;
      break;
    }
  }
  return scale;
}

std::string barLabel(int row) { return std::to_string(row / 32 + 1); }

std::string beatLabel(int row) { return std::to_string(row / 32 + 1) + "." + std::to_string(row % 32 / 8 + 1); }

std::string secondsLabel(double seconds) {
  // The small nudge makes 64.9999999 read as 1:05, not 1:04 with a fraction.
  const double whole = std::floor(seconds + 1e-6);
  const int minutes = static_cast<int>(whole) / 60;
  const int rest = static_cast<int>(whole) % 60;
  char text[32];
  const double fraction = seconds - whole;
  if (fraction > 1e-3) {
    // Hundredths are rounded, so 65.5 prints as "1:05.50" before the trim below.
    std::snprintf(text, sizeof text, "%d:%02d.%02d", minutes, rest, static_cast<int>(std::lround(fraction * 100)));
    // "1:05.50" reads better as "1:05.5".
    std::string s = text;
    if (s.back() == '0') s.pop_back();
    return s;
  }
  std::snprintf(text, sizeof text, "%d:%02d", minutes, rest);
  return text;
}
