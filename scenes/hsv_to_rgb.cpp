/*
 * Converts hue, saturation and value to red, green and blue by the hexcone's six sectors,
 * computing in double and returning floats.
 */
#include "scenes/hsv_to_rgb.h"

#include <cmath>

Vec4 hsvToRgb(float hue, float saturation, float value) {
  const double s = saturation;
  const double v = value;
  if (s <= 0.0) return {value, value, value, 0.0f};
  // hh in [0, 6) picks sector i, and f is the place within it: hue 90 gives i 1 and f 0.5, so q =
  // v(1 - s/2).
  const double hh = std::fmod(static_cast<double>(hue), 360.0) / 60.0;
  const int i = static_cast<int>(hh);
  const double f = hh - i;
  const auto p = static_cast<float>(v * (1.0 - s));
  const auto q = static_cast<float>(v * (1.0 - s * f));
  const auto t = static_cast<float>(v * (1.0 - s * (1.0 - f)));
  switch (i) {
    case 0: return {value, t, p, 1.0f};
    case 1: return {q, value, p, 1.0f};
    case 2: return {p, value, t, 1.0f};
    case 3: return {p, q, value, 1.0f};
    case 4: return {t, p, value, 1.0f};
    default: return {value, p, q, 1.0f};
  }
}
