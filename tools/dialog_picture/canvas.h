// A floating-point RGB picture that light is added to, and the distance-field line
// drawing the art is made of.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator*(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

struct Point {
  float x, y;
};

using Polyline = std::vector<Point>;

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Pixel (x, y), y growing downwards like the window's.
  Rgb& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Rgb& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  void add(int x, int y, Rgb light);

  // Adds all of another canvas of the same size, scaled.
  void addAll(const Canvas& other, float scale = 1.0f);

  // The picture blurred with a Gaussian of the given spread in pixels: the glow of bright lines.
  Canvas blurred(float sigma) const;

  // 8-bit RGB, top row first; light above 1 rolls off softly instead of clipping flat.
  std::vector<std::uint8_t> toRgb8() const;

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// Distance in pixels from every pixel centre to the nearest of a set of polylines, out to
// `reach`; farther pixels hold `reach`. Taking the nearest over all strokes at once keeps
// joints and crossings from doubling up the light.
class DistanceField {
 public:
  DistanceField(int width, int height, float reach);

  void addPolyline(const Polyline& line);
  float at(int x, int y) const { return distances_[static_cast<std::size_t>(y) * width_ + x]; }

  // Adds shade(distance) at every pixel the strokes reach.
  void paint(Canvas& canvas, const std::function<Rgb(float distance, int x, int y)>& shade) const;

 private:
  void addSegment(Point a, Point b);

  int width_;
  int height_;
  float reach_;
  std::vector<float> distances_;
};
