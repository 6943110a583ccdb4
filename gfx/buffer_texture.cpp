/*
 * Wraps one texture name whose buffer-texture storage is pointed at the given buffer each time it
 * is bound, either on a texture unit for fetches or on an image unit for loads and stores. The
 * unbind helpers clear a unit without touching the name.
 */
#include "gfx/buffer_texture.h"

namespace {

// Binds `texture` on `unit` and puts back the active unit.
void bindOnUnit(GLuint unit, GLuint texture) {
  GLint active = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_BUFFER, texture);
  glActiveTexture(static_cast<GLenum>(active));
}

}  // namespace

BufferTexture::BufferTexture(GLenum textureFormat) : format(textureFormat) { glGenTextures(1, &id); }

BufferTexture::~BufferTexture() { glDeleteTextures(1, &id); }

void BufferTexture::show(GLuint buffer) const {
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &previous);
  // Attaching a buffer needs the name bound, so the earlier buffer-texture binding is put back
  // afterwards and the caller's binding is unchanged.
  glBindTexture(GL_TEXTURE_BUFFER, id);
  glTexBuffer(GL_TEXTURE_BUFFER, format, buffer);
  glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(previous));
}

void BufferTexture::bindForFetch(GLuint unit, GLuint buffer) const {
  show(buffer);
  bindOnUnit(unit, id);
}

void BufferTexture::bindAsImage(GLuint unit, GLuint buffer, GLenum access) const {
  show(buffer);
  glBindImageTexture(unit, id, 0, GL_FALSE, 0, access, format);
}

void BufferTexture::unbindFetch(GLuint unit) { bindOnUnit(unit, 0); }

void BufferTexture::unbindImage(GLuint unit) { glBindImageTexture(unit, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32F); }

GLint BufferTexture::maxTexels() {
  // If the query leaves it unwritten, the result is 65536, the least GL allows.
  GLint texels = 65536;
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
  return texels;
}
