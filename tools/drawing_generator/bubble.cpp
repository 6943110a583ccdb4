// The comic speech bubble: a rounded body around the text box, a tail from its lower
// right aimed at the robot's mouth, an inner shadow line and a glint.
#include <cmath>

#include "tools/drawing_generator/drawings.h"
#include "tools/drawing_generator/overlay_fit.h"

namespace {

// A superellipse (|x/a|^3 + |y/b|^3 = 1): rounder than a box, fuller than an ellipse,
// so the corners of the text box stay well inside.
struct Body {
  Pt centre{230, 156};
  double a = 222, b = 144;
  Pt at(double degrees, double inset = 0) const {
    const double t = radians(degrees), c = std::cos(t), s = std::sin(t);
    const double ex = std::cbrt(std::abs(c) * std::abs(c)), ey = std::cbrt(std::abs(s) * std::abs(s));
    return {centre.x + (a - inset) * (c < 0 ? -ex : ex), centre.y - (b - inset) * (s < 0 ? -ey : ey)};
  }
  Path arc(double d0, double d1, double inset = 0) const {
    Path p;
    const int n = static_cast<int>(std::abs(d1 - d0) * 4);
    for (int i = 0; i <= n; ++i) p.push_back(at(d0 + (d1 - d0) * i / n, inset));
    return p;
  }
};

}  // namespace

GeneratedDrawing makeBubble() {
  const Body body;
  // The tail leaves between these body angles (lower right) and points at the mouth.
  const double tailFrom = -60, tailTo = -38;
  const Pt mouth = robotToBubble({297, 300});
  const Pt a = body.at(tailFrom), b = body.at(tailTo);
  const Pt base = lerp(a, b, 0.5);
  const double tipY = canvas::bubbleH - 8;
  const Pt tip = lerp(base, mouth, (tipY - base.y) / (mouth.y - base.y));

  Paths ink;
  // Body and tail in one stroke: round the body from the tail's right root to its left
  // root, then out to the tip and back, each tail side bowed a little.
  Path outline = body.arc(tailTo, tailFrom + 360);
  const Path inSide = cubic(a, lerp(a, tip, 0.4) + Pt{-4, 0}, lerp(a, tip, 0.75) + Pt{-2, 0}, tip);
  const Path outSide = cubic(tip, lerp(b, tip, 0.7) + Pt{6, -4}, lerp(b, tip, 0.3) + Pt{6, 0}, b);
  outline.insert(outline.end(), inSide.begin() + 1, inSide.end());
  outline.insert(outline.end(), outSide.begin() + 1, outSide.end());
  ink.push_back(outline);

  // A shadow line inside the lower right, broken where the tail leaves.
  ink.push_back(body.arc(tailTo + 4, 22, 9));
  ink.push_back(body.arc(tailFrom - 4, -118, 9));
  // A glint in the upper left.
  ink.push_back(body.arc(128, 150, 14));
  ink.push_back(body.arc(155, 161, 14));

  GeneratedDrawing d;
  d.path = "overlay/bubble.smart";
  d.what = "speech bubble, tail to the lower right";
  d.width = canvas::bubbleW;
  d.height = canvas::bubbleH;
  d.parts = {toPixelPart(ink, 3.0, d.width, d.height)};
  return d;
}
