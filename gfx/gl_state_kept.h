// The GL context's state and the window's picture of a moment, put back when the object
// goes: everything the attribute stacks hold (enables, blending, the clear colour, the
// viewport and scissor, line and point sizes, hints, the texture bindings of every unit,
// pixel storage, client vertex arrays), the storage-buffer bindings, the current program
// and vertex array object, and the pixels of the window's back buffer.
//
// Drawing done in between on objects of its own then leaves nothing behind that a later
// frame could show: the back buffer is never cleared, so a frame blends over the last.
// Objects made and deleted in between are forgotten by the bindings put back.
#pragma once

#include <vector>

#include "gfx/gl.h"
#include "gfx/render_target.h"

class GlStateKept {
 public:
  // `width` x `height`: the window's size, whose back buffer is kept.
  GlStateKept(int width, int height);
  ~GlStateKept();
  GlStateKept(const GlStateKept&) = delete;
  GlStateKept& operator=(const GlStateKept&) = delete;

 private:
  int width_;
  int height_;
  RenderTarget backBuffer_;
  std::vector<GLint> storageBindings_;
  GLint storageBuffer_ = 0;
  GLint program_ = 0;
  GLint vertexArray_ = 0;
};
