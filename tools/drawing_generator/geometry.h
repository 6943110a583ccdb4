// Plane geometry for authoring line art: paths built from lines, arcs and Bezier curves
// in canvas pixels (x right, y down), affine transforms, hatching of closed regions, and
// the final sampling of a path into an integer pixel stroke.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "smart/smart_writer.h"

struct Pt {
  double x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double s) { return {a.x * s, a.y * s}; }
inline Pt operator*(double s, Pt a) { return {a.x * s, a.y * s}; }
double length(Pt a);
Pt lerp(Pt a, Pt b, double t);

// A polyline, dense enough along curves (about a pixel) to stand for the curve itself.
using Path = std::vector<Pt>;
using Paths = std::vector<Path>;

constexpr double pi = 3.14159265358979323846;
inline double radians(double degrees) { return degrees * pi / 180.0; }

// Builds strokes the way a pen moves: moveTo starts a new stroke, the other commands
// extend the current one (starting one at their own first point if there is none).
class Pen {
 public:
  Pen& moveTo(Pt p);
  Pen& lineTo(Pt p);
  Pen& quadTo(Pt control, Pt end);
  Pen& cubicTo(Pt c1, Pt c2, Pt end);
  // Elliptic arc around `centre` from angle a0 to a1 in degrees, counter-clockwise as
  // seen on screen for a1 > a0 (angles measured with y up), optionally rotated.
  Pen& arc(Pt centre, double rx, double ry, double a0, double a1, double rotation = 0);
  Pen& close();
  // Ends the current stroke; the next command starts a new one.
  Pen& lift();
  Paths take();

 private:
  void append(Pt p);
  Paths paths_;
  bool open_ = false;
};

// Strokes from a compact path text of our own: "M x y" moves, "L x y" draws a line,
// "Q cx cy x y" a quadratic and "C c1x c1y c2x c2y x y" a cubic Bezier, "E cx cy rx ry
// a0 a1" an elliptic arc (joined to the stroke in progress), "Z" closes the stroke.
// Coordinates are transformed by scale and offset.
Paths parsePathText(const std::string& text, Pt offset = {0, 0}, double scale = 1.0);

Path segment(Pt a, Pt b);
Path ellipse(Pt centre, double rx, double ry, double rotation = 0);
Path circle(Pt centre, double r);
Path arcPath(Pt centre, double rx, double ry, double a0, double a1, double rotation = 0);
Path cubic(Pt p0, Pt p1, Pt p2, Pt p3);
Path roundedRect(double x0, double y0, double x1, double y1, double r);
Path polygon(const std::vector<Pt>& corners, bool closed = true);

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // x' = a x + b y + e, y' = c x + d y + f
  Pt apply(Pt p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy, Pt about = {0, 0});
  static Affine rotate(double degrees, Pt about = {0, 0});
  static Affine shearX(double k, double aboutY = 0);
  Affine then(const Affine& next) const;  // this first, then next
};
Path transform(const Path& path, const Affine& m);
Paths transform(const Paths& paths, const Affine& m);

// Parallel lines at `angleDegrees` every `spacing` pixels, clipped to the inside of the
// closed outlines (even-odd rule), each inside piece one path.
Paths hatch(const Paths& outlines, double angleDegrees, double spacing, double phase = 0);
bool insideOutlines(const Paths& outlines, Pt p);

// The pieces of a path where keep(point) holds (the path is walked densely).
Paths clipPath(const Path& path, const std::function<bool(Pt)>& keep, double step = 0.5);
Paths clipPaths(const Paths& paths, const std::function<bool(Pt)>& keep, double step = 0.5);

// The first `fraction` (0..1) of a path by length: a stroke being drawn.
Path partialPath(const Path& path, double fraction);
double pathLength(const Path& path);

// Jitters every point of a path by up to `amount` pixels with a smooth random wobble.
class Rng;
Path wobble(const Path& path, Rng& rng, double amount, double wavelength = 40);

// Deterministic pseudo-random numbers (xorshift), so every run writes the same files.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next();
  double uniform();  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint32_t state_;
};

// A path sampled for the file: points about `step` pixels apart along its length, every
// sharp corner kept, rounded to pixels, repeats removed. Points outside the canvas by
// more than a pixel are an authoring error (throws); within a pixel they are clamped.
PixelStroke toPixelStroke(const Path& path, double step, int width, int height);
PixelPart toPixelPart(const Paths& paths, double step, int width, int height);
