// Off-screen render targets: a framebuffer with one half-float colour texture. A
// process-wide stack of bound targets lets unbind() restore the previous target and its
// viewport, or the window.
#pragma once

#include <memory>
#include <vector>

#include "gfx/gl.h"
#include "gfx/texture.h"

class RenderTarget {
 public:
  GLuint fbo = 0;
  std::shared_ptr<GLTexture> texture;
  int width = -1;
  int height = -1;

  void create(int w, int h);
  // Deletes the framebuffer and its texture; the target is as if never created.
  void release();
  void bind();
  void unbind();
};

// Bound targets, top last. Empty means the window's framebuffer.
std::vector<RenderTarget*>& renderTargetStack();
