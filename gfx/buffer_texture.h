// A buffer's bytes seen as the texels of a one-dimensional texture of one format, for a
// shader that reads them with texelFetch (a samplerBuffer) or reads and writes them with
// imageLoad and imageStore (an imageBuffer). The buffer keeps its other uses; the texture
// only looks at it. Mesa's software renderer fetches and stores whole texels for a vector
// of invocations at once, where it reads a storage block invocation by invocation.
#pragma once

#include "gfx/gl.h"

class BufferTexture {
 public:
  // `format`: a sized format such as GL_RGBA32F; the buffers shown hold whole texels of it.
  explicit BufferTexture(GLenum format);
  ~BufferTexture();
  BufferTexture(const BufferTexture&) = delete;
  BufferTexture& operator=(const BufferTexture&) = delete;

  // Shows `buffer` (as it is now: a buffer made anew under an old name is shown too) on
  // texture unit `unit`'s buffer-texture target, or as an image on image unit `unit`.
  void bindForFetch(GLuint unit, GLuint buffer) const;
  void bindAsImage(GLuint unit, GLuint buffer, GLenum access) const;
  // Leaves the unit with no buffer texture (none of ours stays bound).
  static void unbindFetch(GLuint unit);
  static void unbindImage(GLuint unit);

  // The most texels a buffer texture may hold here (at least 65536).
  static GLint maxTexels();

  GLuint id = 0;
  GLenum format = 0;

 private:
  void show(GLuint buffer) const;
};
