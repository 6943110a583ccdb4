/*
 * Creates 2D textures and keeps a process-wide stack per texture unit: bind() pushes the texture
 * on its unit and binds it there, and unbind() pops it and binds the texture beneath, or 0.
 */
#include "gfx/texture.h"

std::map<int, std::vector<GLTexture*>>& textureUnitStacks() {
  static std::map<int, std::vector<GLTexture*>> stacks;
  return stacks;
}

void GLTexture::create(int w, int h, GLenum internalFormat) {
  glGenTextures(1, &id);
  // Creation works on unit 0 and leaves nothing bound there, whatever unit 0's stack holds; the
  // stacks are not touched.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_NEAREST));
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_NEAREST));
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_REPEAT));
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_REPEAT));
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GLTexture::bind(int textureUnit) {
  auto& stacks = textureUnitStacks();
  auto old = stacks.find(unit);
  // Rebinding first takes this texture off its old unit's top, so binding A on unit 0 twice leaves
  // one entry, and moving A from unit 0 to 1 binds the texture under it on unit 0 again.
  if (bound && old != stacks.end() && !old->second.empty() && old->second.back() == this) old->second.pop_back();
  // Moving to another unit gives the old unit its previous texture back.
  if (unit != textureUnit && old != stacks.end() && !old->second.empty() && old->second.back() != this) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, old->second.back()->id);
  }
  unit = textureUnit;
  stacks[unit].push_back(this);
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, id);
  bound = true;
}

void GLTexture::unbind() {
  auto& stack = textureUnitStacks()[unit];
  if (!stack.empty() && stack.back() == this) {
    glActiveTexture(GL_TEXTURE0 + unit);
    stack.pop_back();
    glBindTexture(GL_TEXTURE_2D, stack.empty() ? 0 : stack.back()->id);
  }
  bound = false;
}
