// The draw-and-look step of the GL tests: draw into a small render target, then read what
// landed there back as RGBA floats, rows from the bottom (as glReadPixels gives them).
#pragma once

#include <functional>
#include <vector>

#include "core/vector_types.h"
#include "gfx/render_target.h"

// A render target of its own for one test; released with it.
class DrawTarget {
 public:
  DrawTarget() = default;  // call create() once GL is up
  DrawTarget(int width, int height) { create(width, height); }
  ~DrawTarget() { target.release(); }
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  void create(int width, int height) { target.create(width, height); }

  // Binds the target, clears it to `background`, runs `drawing`, and returns every pixel.
  std::vector<float> draw(const std::function<void()>& drawing, Vec4 background = {0, 0, 0, 1});
  // The same without the clear, for a drawing that covers the whole target itself.
  std::vector<float> drawOver(const std::function<void()>& drawing);

  RenderTarget target;
};

// Every pixel of a target something else drew into.
std::vector<float> targetPixels(RenderTarget& target);
// One pixel of it, y from the bottom.
Vec4 targetPixel(RenderTarget& target, int x, int y);

// Pixel (x, y) of a picture `width` pixels wide.
Vec4 pixelAt(const std::vector<float>& rgba, int width, int x, int y);
