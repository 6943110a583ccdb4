// Light accumulation and distance-field strokes.
#include "canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

// Light that falls outside the picture is dropped, so callers may add anywhere.
void Canvas::add(int x, int y, Rgb light) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Rgb& p = at(x, y);
  p = p + light;
}

// Indexes `other` by this canvas's pixel count, so both canvases must be the same size.
void Canvas::addAll(const Canvas& other, float scale) {
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = pixels_[i] + other.pixels_[i] * scale;
}

Canvas Canvas::blurred(float sigma) const {
  // The kernel reaches out three sigmas: sigma 12 gives radius 36 and 73 weights. The weights are
  // normalised to sum to 1, so an even patch far from the edges keeps its brightness.
  const int radius = static_cast<int>(std::ceil(sigma * 3));
  std::vector<float> weights(static_cast<std::size_t>(2 * radius + 1));
  float total = 0;
  for (int i = -radius; i <= radius; ++i) total += weights[i + radius] = std::exp(-0.5f * i * i / (sigma * sigma));
  for (float& w : weights) w /= total;
  // Separable: rows, then columns; light past the edges is lost.
  Canvas rows(width_, height_), out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgb sum;
      // The kernel is cut at the border and not renormalised, so pixels near an edge lose some of
      // their light.
      for (int i = std::max(-radius, -x); i <= std::min(radius, width_ - 1 - x); ++i) {
        sum = sum + at(x + i, y) * weights[i + radius];
      }
      rows.at(x, y) = sum;
    }
  }
  // The column pass reads the row pass's result, which makes the two passes together a 2-D
  // Gaussian.
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgb sum;
      for (int i = std::max(-radius, -y); i <= std::min(radius, height_ - 1 - y); ++i) {
        sum = sum + rows.at(x, y + i) * weights[i + radius];
      }
      out.at(x, y) = sum;
    }
  }
  return out;
}

std::vector<std::uint8_t> Canvas::toRgb8() const {
  // Linear up to the knee, then an exponential shoulder that approaches 1. It scales the
  // whole colour by what it does to the brightest channel, so hues do not drift.
  auto shoulder = [](float v) {
    constexpr float knee = 0.8f;
    // For example, v = 1.8 maps to 0.8 + 0.2 × (1 − e^−5), which is about 0.9987.
    if (v <= knee) return v;
    return knee + (1.0f - knee) * (1.0f - std::exp(-(v - knee) / (1.0f - knee)));
  };
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 3);
  for (const Rgb& p : pixels_) {
    const float brightest = std::max({p.r, p.g, p.b});
    // A pixel of (1.8, 0.9, 0) gets a scale of about 0.555 and becomes about (0.999, 0.499, 0). A
    // pixel with no positive channel gets 0, which also avoids dividing by zero.
    const float scale = brightest > 0 ? shoulder(brightest) / brightest : 0.0f;
    for (float v : {p.r, p.g, p.b}) {
      out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v * scale, 0.0f, 1.0f) * 255.0f)));
    }
  }
  return out;
}

// Every distance starts at reach, which marks the pixel as not yet reached by any stroke.
DistanceField::DistanceField(int width, int height, float reach)
    : width_(width), height_(height), reach_(reach), distances_(static_cast<std::size_t>(width) * height, reach) {}

void DistanceField::addPolyline(const Polyline& line) {
  for (std::size_t i = 1; i < line.size(); ++i) addSegment(line[i - 1], line[i]);
  // A one-point polyline becomes a zero-length segment, which draws a dot; an empty one adds
  // nothing.
  if (line.size() == 1) addSegment(line[0], line[0]);
}

void DistanceField::addSegment(Point a, Point b) {
  // Only pixels within reach of the segment's bounding box are visited, clipped to the field.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach_)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach_)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach_)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach_)));
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float lengthSquared = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
      // t is the projection onto the segment, clamped to [0, 1] so the nearest point stays between
      // a and b. A zero-length segment measures from a.
      const float t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
      const float ex = px - t * dx, ey = py - t * dy;
      float& d = distances_[static_cast<std::size_t>(y) * width_ + x];
      // Keeping the minimum makes each pixel hold its distance to the nearest stroke so far.
      d = std::min(d, std::sqrt(ex * ex + ey * ey));
    }
  }
}

void DistanceField::paint(Canvas& canvas, const std::function<Rgb(float, int, int)>& shade) const {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float d = at(x, y);
      // Pixels still at reach get no light, so shade only sees distances below reach.
      if (d < reach_) canvas.add(x, y, shade(d, x, y));
    }
  }
}
