// The overlay's placement rules in single precision: size from the robot's pixel scale,
// centre given in the figure's own units, clip position = (point + centre) * size.
#include "tools/drawing_generator/overlay_fit.h"

namespace {

// Canvas width and height in pixels, the scale from figure units to clip space, and the figure's
// centre offset in figure units.
struct Placement {
  float w, h, size;
  float cx, cy;
};

// The longer canvas side spans one unit centred on zero with y turned upward, then it is shifted
// by the centre and scaled; for the intro (640x480, size 2), pixel (640, 0) goes to (1.0, 0.75).
Pt toClip(const Placement& f, Pt pixel) {
  const double ratio = static_cast<double>(f.w) / f.h;
  double nx = pixel.x / f.w - 0.5, ny = (1.0 - pixel.y / f.h) - 0.5;
  if (ratio > 1.0) {
    ny /= ratio;
  } else {
    nx *= ratio;
  }
  return {(nx + f.cx) * f.size, (ny + f.cy) * f.size};
}

// Undoes toClip in reverse order, so pairing one figure's toClip with another's fromClip maps
// pixels between canvases.
Pt fromClip(const Placement& f, Pt clip) {
  const double ratio = static_cast<double>(f.w) / f.h;
  double nx = clip.x / f.size - f.cx, ny = clip.y / f.size - f.cy;
  if (ratio > 1.0) {
    ny *= ratio;
  } else {
    nx /= ratio;
  }
  return {(nx + 0.5) * f.w, (0.5 - ny) * f.h};
}

constexpr float robotW = canvas::robotW, robotH = canvas::robotH;

Placement robot() { return {robotW, robotH, 1.0f, 1.03f, -0.5f}; }

Placement jaw(float height) {
  const float size = 1.0f * 0.95f * (canvas::jawW / robotW) * (robotW / robotH);
  // The centre is a clip offset divided by size, so the figure's zero point lands at clip (1.2,
  // -0.47) at any size; a positive height lowers the jaw further.
  return {canvas::jawW, canvas::jawH, size, 1.2f / size, -0.47f / size + -0.07f * height};
}

Placement bubble() {
  const float size = 1.0f * 1.45f * (canvas::bubbleW / robotW) * (robotW / robotH);
  return {canvas::bubbleW, canvas::bubbleH, size, 0.73f / size, 0.43f / size};
}

Placement text() {
  const float size = 1.0f * 0.95000005f * (canvas::bubbleW / robotW) * (robotW / robotH);
  return {canvas::textW, canvas::textH, size, 0.73f / size, 0.53f / size};
}

Placement tv() { return {canvas::tvW, canvas::tvH, 2.6f, 0, 0}; }
Placement intro() { return {canvas::introW, canvas::introH, 2.0f, 0, 0}; }

}  // namespace

Pt jawToRobot(Pt p, float height) { return fromClip(robot(), toClip(jaw(height), p)); }
Pt textToBubble(Pt p) { return fromClip(bubble(), toClip(text(), p)); }
Pt robotToBubble(Pt p) { return fromClip(bubble(), toClip(robot(), p)); }
Pt introToTv(Pt p) { return fromClip(tv(), toClip(intro(), p)); }
Pt tvToText(Pt p) { return fromClip(text(), toClip(tv(), p)); }
