/*
 * Off-screen targets drawn into through bind() and unbind(): each bind pushes the target onto a
 * process-wide stack and sets its framebuffer and viewport, and each unbind pops it and restores
 * the target beneath or, when none is left, the window at the demo's resolution.
 */
#include "gfx/render_target.h"

#include "core/demo_state.h"

std::vector<RenderTarget*>& renderTargetStack() {
  static std::vector<RenderTarget*> stack;
  return stack;
}

void RenderTarget::create(int w, int h, GLenum internalFormat) {
  width = w;
  height = h;
  texture = std::make_shared<GLTexture>();
  texture->width = static_cast<float>(w);
  texture->height = static_cast<float>(h);
  texture->create(w, h, internalFormat);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id, 0);
  glClearColor(0, 0, 0, 1.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::release() {
  if (fbo != 0) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture->id);
  *this = RenderTarget();
}

void RenderTarget::bind() {
  // Pushed even when already on the stack, so each bind needs its own unbind.
  renderTargetStack().push_back(this);
  glViewport(0, 0, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void RenderTarget::unbind() {
  auto& stack = renderTargetStack();
  // Pops only when this target is on top; either way the top of the stack, or the window, is bound
  // again afterwards.
  if (!stack.empty() && stack.back() == this) stack.pop_back();
  if (stack.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(demo.resolution.x), static_cast<GLsizei>(demo.resolution.y));
  } else {
    RenderTarget* top = stack.back();
    glBindFramebuffer(GL_FRAMEBUFFER, top->fbo);
    glViewport(0, 0, top->width, top->height);
  }
}

void RenderTarget::copyPixelsFrom(const RenderTarget& source) {
  glCopyImageSubData(source.texture->id, GL_TEXTURE_2D, 0, 0, 0, 0, texture->id, GL_TEXTURE_2D, 0, 0, 0, 0, width,
                     height, 1);
}
