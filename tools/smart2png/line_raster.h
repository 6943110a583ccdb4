// A small software rasteriser for line art: anti-aliased polylines over an RGB float
// image, figure by figure, and PNG output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

class LineRaster {
 public:
  // The largest picture on a side: 16 bytes a pixel while drawing, 256 MB at most.
  static constexpr int maxSide = 4096;
  static bool fits(int width, int height) { return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide; }

  // width and height must fit.
  LineRaster(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Starts a figure: its lines gather coverage in a mask (the strongest coverage per
  // pixel, so overlapping segments do not darken joints) until compose().
  void beginFigure();
  // A segment between pixel positions (x right, y down) of the given width in pixels.
  void line(float x0, float y0, float x1, float y1, float lineWidth);
  // Blends the figure's mask over the image in colour with the given alpha.
  void compose(Rgb colour, float alpha);

  // Small digits for labels, drawn straight into the image.
  void label(int x, int y, const std::string& digits, int scale, Rgb colour);
  // A one-pixel rectangle outline, straight into the image.
  void frame(int x0, int y0, int x1, int y1, Rgb colour);

  // The picture as a PNG file's bytes.
  std::vector<std::uint8_t> png() const;

 private:
  int width_, height_;
  std::vector<Rgb> image_;
  std::vector<float> mask_;
  // The mask's pixels that the figure has inked, so that starting and composing a figure
  // costs its ink, not the picture (a contact sheet has thousands of small figures).
  std::vector<std::size_t> inked_;
};
