// Colour textures of render targets, with per-unit binding stacks so that unbinding a
// texture puts back whatever was bound on its unit before.
#pragma once

#include <map>
#include <vector>

#include "gfx/gl.h"

class GLTexture {
 public:
  bool bound = false;
  int unit = 0;  // the unit it was last bound to
  GLuint id = 0;
  float width = -1.0f;
  float height = -1.0f;

  // Creates the GL texture: RGBA half-float (or `internalFormat`), nearest filtering,
  // repeat wrapping.
  void create(int w, int h, GLenum internalFormat = GL_RGBA16F);
  void bind(int textureUnit);
  void unbind();
};

// unit -> textures bound there, top last. Process-wide.
std::map<int, std::vector<GLTexture*>>& textureUnitStacks();
