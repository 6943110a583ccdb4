// Anti-aliased lines by distance to the segment: full coverage within half the width,
// fading to nothing over one pixel.
#include "tools/smart2png/line_raster.h"

#include <algorithm>
#include <cmath>

#include "tools/png_bytes.h"

LineRaster::LineRaster(int width, int height)
    : width_(width), height_(height), image_(static_cast<size_t>(width) * height), mask_(image_.size()) {}

void LineRaster::beginFigure() {
  for (std::size_t i : inked_) mask_[i] = 0.0f;
  inked_.clear();
}

void LineRaster::line(float x0, float y0, float x1, float y1, float lineWidth) {
  const float half = lineWidth * 0.5f;
  const float reach = half + 1.0f;
  const int minX = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - reach)));
  const int maxX = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0, x1) + reach)));
  const int minY = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - reach)));
  const int maxY = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0, y1) + reach)));
  const float dx = x1 - x0, dy = y1 - y0;
  const float lengthSquared = dx * dx + dy * dy;
  for (int y = minY; y <= maxY; ++y) {
    // Only the pixels of this row that lie within reach of the segment: the part of the
    // segment within reach of the row's centre line, widened by the reach and a pixel for
    // rounding. A long slanted segment then costs its length, not its bounding box.
    const float rowCentre = y + 0.5f;
    float t0 = 0.0f, t1 = 1.0f;
    if (dy != 0) {
      t0 = (rowCentre - reach - y0) / dy;
      t1 = (rowCentre + reach - y0) / dy;
      if (t0 > t1) std::swap(t0, t1);
      t0 = std::max(t0, 0.0f);
      t1 = std::min(t1, 1.0f);
      if (t0 > t1) continue;
    }
    const float spanLow = std::min(x0 + t0 * dx, x0 + t1 * dx) - reach - 1.0f;
    const float spanHigh = std::max(x0 + t0 * dx, x0 + t1 * dx) + reach + 1.0f;
    const int rowMinX = std::max(minX, static_cast<int>(std::floor(spanLow)));
    const int rowMaxX = std::min(maxX, static_cast<int>(std::ceil(spanHigh)));
    for (int x = rowMinX; x <= rowMaxX; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      float t = lengthSquared > 0 ? (px * dx + py * dy) / lengthSquared : 0.0f;
      t = std::clamp(t, 0.0f, 1.0f);
      const float ex = px - t * dx, ey = py - t * dy;
      const float distance = std::sqrt(ex * ex + ey * ey);
      // Thin lines keep their ink: a 0.6 px line still reads, only fainter.
      const float coverage = std::clamp(half + 0.5f - distance, 0.0f, 1.0f) * std::min(1.0f, lineWidth);
      const std::size_t i = static_cast<size_t>(y) * width_ + x;
      if (coverage > 0.0f && mask_[i] == 0.0f) inked_.push_back(i);
      mask_[i] = std::max(mask_[i], coverage);
    }
  }
}

void LineRaster::compose(Rgb colour, float alpha) {
  for (std::size_t i : inked_) {
    const float a = mask_[i] * alpha;
    if (a <= 0) continue;
    image_[i].r += (colour.r - image_[i].r) * a;
    image_[i].g += (colour.g - image_[i].g) * a;
    image_[i].b += (colour.b - image_[i].b) * a;
  }
}

void LineRaster::label(int x, int y, const std::string& digits, int scale, Rgb colour) {
  // 3 x 5 cells, one row of bits per line, top row first.
  static const unsigned char font[10][5] = {
      {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
      {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
  };
  for (char c : digits) {
    if (c >= '0' && c <= '9') {
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          if (!(font[c - '0'][row] & (4 >> col))) continue;
          for (int sy = 0; sy < scale; ++sy) {
            for (int sx = 0; sx < scale; ++sx) {
              const int px = x + col * scale + sx, py = y + row * scale + sy;
              if (px >= 0 && py >= 0 && px < width_ && py < height_) image_[static_cast<size_t>(py) * width_ + px] = colour;
            }
          }
        }
      }
    }
    x += 4 * scale;
  }
}

void LineRaster::frame(int x0, int y0, int x1, int y1, Rgb colour) {
  auto put = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) image_[static_cast<size_t>(y) * width_ + x] = colour;
  };
  for (int x = x0; x <= x1; ++x) {
    put(x, y0);
    put(x, y1);
  }
  for (int y = y0; y <= y1; ++y) {
    put(x0, y);
    put(x1, y);
  }
}

std::vector<std::uint8_t> LineRaster::png() const {
  std::vector<unsigned char> bytes(image_.size() * 3);
  auto toByte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < image_.size(); ++i) {
    bytes[i * 3 + 0] = toByte(image_[i].r);
    bytes[i * 3 + 1] = toByte(image_[i].g);
    bytes[i * 3 + 2] = toByte(image_[i].b);
  }
  return pngBytes(width_, height_, 3, bytes.data(), width_ * 3);
}
