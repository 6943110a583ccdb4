// The GL state and the window's picture are as they were once a GlStateKept goes, whatever
// was changed and drawn in between.
#include "gfx/gl_state_kept.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/demo_state.h"
#include "support/gl_test.h"

namespace {

// Reuses GlTest's context and window unchanged.
class GlStateKeptTest : public GlTest {};

// The state the test changes, as GL reports it.
struct Snapshot {
  // Every field is a piece of state that the kept scope below changes.
  bool pointSmooth, scissor, blend, pointSprite;
  float lineWidth;
  std::array<float, 4> clear;
  std::array<GLint, 4> viewport;
  GLint storage0, storage3, storage, texture1, activeTexture, packAlignment;
  std::vector<float> backBuffer;
};

// Reads every field straight from GL, so the comparison does not depend on anything GlStateKept
// itself records.
Snapshot snapshot() {
  Snapshot s{};
  s.pointSmooth = glIsEnabled(GL_POINT_SMOOTH) == GL_TRUE;
  s.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  s.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
  s.pointSprite = glIsEnabled(GL_POINT_SPRITE) == GL_TRUE;
  glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear.data());
  glGetIntegerv(GL_VIEWPORT, s.viewport.data());
  glGetIntegeri_v(GL_SHADER_STORAGE_BUFFER_BINDING, 0, &s.storage0);
  glGetIntegeri_v(GL_SHADER_STORAGE_BUFFER_BINDING, 3, &s.storage3);
  // The generic binding point is separate from the indexed points 0 and 3; glBindBuffer in the
  // test set it last.
  glGetIntegerv(GL_SHADER_STORAGE_BUFFER_BINDING, &s.storage);
  // Unit 1's 2D binding can only be read with unit 1 active, so the snapshot switches to it and
  // then goes back to unit 0 before reading the active unit.
  glActiveTexture(GL_TEXTURE1);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture1);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
  glGetIntegerv(GL_PACK_ALIGNMENT, &s.packAlignment);
  // The window's framebuffer and back buffer are chosen before reading, so the picture comes from
  // the window whatever was bound. Both snapshots make the same change, so it does not affect the
  // comparison.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // The picture is read at demo.resolution, not at the window size passed to GlStateKept.
  s.backBuffer = readPixels(0, 0, static_cast<int>(demo.resolution.x), static_cast<int>(demo.resolution.y));
  return s;
}

void expectSame(const Snapshot& a, const Snapshot& b) {
  EXPECT_EQ(a.pointSmooth, b.pointSmooth);
  EXPECT_EQ(a.scissor, b.scissor);
  EXPECT_EQ(a.blend, b.blend);
  EXPECT_EQ(a.pointSprite, b.pointSprite);
  EXPECT_EQ(a.lineWidth, b.lineWidth);
  EXPECT_EQ(a.clear, b.clear);
  EXPECT_EQ(a.viewport, b.viewport);
  EXPECT_EQ(a.storage0, b.storage0);
  EXPECT_EQ(a.storage3, b.storage3);
  EXPECT_EQ(a.storage, b.storage);
  EXPECT_EQ(a.texture1, b.texture1);
  EXPECT_EQ(a.activeTexture, b.activeTexture);
  EXPECT_EQ(a.packAlignment, b.packAlignment);
  // EXPECT_TRUE with == gives one message instead of printing every float of a large mismatch.
  EXPECT_TRUE(a.backBuffer == b.backBuffer) << "the back buffer's pixels";
}

}  // namespace

TEST_F(GlStateKeptTest, EverythingChangedInBetweenIsPutBack) {
  // Each buffer gets 64 bytes of storage, so it can be bound to an indexed storage point.
  GLuint buffers[3] = {};
  glGenBuffers(3, buffers);
  for (GLuint buffer : buffers) {
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    glBufferData(GL_SHADER_STORAGE_BUFFER, 64, nullptr, GL_STATIC_DRAW);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);

  // A state of the moment that is not the default one, and a picture with a few levels.
  glEnable(GL_POINT_SMOOTH);
  glDisable(GL_SCISSOR_TEST);
  glLineWidth(2);
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(3, 5, 20, 9);
  glClearColor(1.0f / 255, 254.0f / 255, 128.0f / 255, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glViewport(1, 2, 30, 20);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, buffers[0]);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, buffers[1]);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
  glActiveTexture(GL_TEXTURE0);
  // The pack alignment is 4 here and 1 inside the scope.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const Snapshot before = snapshot();

  {
    // Everything changed from here to the closing brace must be back to its earlier value once
    // kept is destroyed.
    const GlStateKept kept(windowWidth, windowHeight);
    glDisable(GL_POINT_SMOOTH);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glDisable(GL_BLEND);
    glEnable(GL_POINT_SPRITE);
    glLineWidth(5);
    glClearColor(1, 1, 1, 1);
    glViewport(0, 0, 8, 8);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, buffers[2]);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_SCISSOR_TEST);
    // Scissoring is turned off for this clear, so the whole picture turns white and must be
    // restored as well.
    glClear(GL_COLOR_BUFFER_BIT);  // over the whole back buffer
    // The scope ends with scissoring on, while the earlier state had it off.
    glEnable(GL_SCISSOR_TEST);
  }
  expectSame(before, snapshot());

  // Undoes the settings the test made, then deletes the buffers and the texture it created.
  glDisable(GL_POINT_SMOOTH);
  glLineWidth(1);
  glViewport(0, 0, windowWidth, windowHeight);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, 0);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, 0);
  glDeleteBuffers(3, buffers);
  glDeleteTextures(1, &texture);
}
