#include "gfx/gl_state_kept.h"

namespace {

// A plain copy of every pixel: no scissor, nothing scaled. The targets' half floats hold
// each 8-bit level of the window exactly.
void copyPixels(GLuint from, GLuint to, int width, int height) {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  if (from == 0) glReadBuffer(GL_BACK);
  if (to == 0) glDrawBuffer(GL_BACK);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

GlStateKept::GlStateKept(int width, int height) : width_(width), height_(height) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  GLint bindings = 0;
  glGetIntegerv(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, &bindings);
  storageBindings_.resize(static_cast<std::size_t>(bindings));
  for (std::size_t i = 0; i < storageBindings_.size(); ++i) {
    glGetIntegeri_v(GL_SHADER_STORAGE_BUFFER_BINDING, static_cast<GLuint>(i), &storageBindings_[i]);
  }
  glGetIntegerv(GL_SHADER_STORAGE_BUFFER_BINDING, &storageBuffer_);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
  backBuffer_.create(width_, height_);
  copyPixels(0, backBuffer_.fbo, width_, height_);
}

GlStateKept::~GlStateKept() {
  copyPixels(backBuffer_.fbo, 0, width_, height_);
  backBuffer_.release();
  // The code here binds whole buffers only (glBindBufferBase), so the names are enough.
  for (std::size_t i = 0; i < storageBindings_.size(); ++i) {
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(i), static_cast<GLuint>(storageBindings_[i]));
  }
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(storageBuffer_));
  glUseProgram(static_cast<GLuint>(program_));
  glBindVertexArray(static_cast<GLuint>(vertexArray_));
  glPopClientAttrib();
  glPopAttrib();
}
