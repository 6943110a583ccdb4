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

  // A half-float target; `internalFormat` GL_RGB8 makes one that blends as the window's
  // back buffer does (8 bits a channel, no alpha).
  void create(int w, int h, GLenum internalFormat = GL_RGBA16F);
  // Deletes the framebuffer and its texture; the target is as if never created.
  void release();
  void bind();
  void unbind();
  // Makes this target's pixels an exact copy of `source`'s (same size), with no blending.
  void copyPixelsFrom(const RenderTarget& source);
};

// Bound targets, top last. Empty means the window's framebuffer.
std::vector<RenderTarget*>& renderTargetStack();
