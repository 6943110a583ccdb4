/*
 * Checks that RenderTarget creates a complete framebuffer and that binding framebuffers and
 * textures works as a stack. Binding pushes a target. Unbinding reapplies whatever is then on top,
 * or the window with its full-size viewport once the stack is empty. Texture units keep one stack
 * each, and moving a texture to another unit hands its old unit back to the texture below it.
 * SetUp makes three targets of different sizes, so the viewport shows which one is current. The
 * helpers query GL directly, apart from the stacks themselves.
 */
#include "gfx/render_target.h"

#include <gtest/gtest.h>

#include <array>

#include "core/demo_state.h"
#include "support/gl_test.h"

namespace {

// Starts at -1, so a failed query cannot pass as 0, the window.
GLint framebufferBinding() {
  GLint id = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &id);
  return id;
}

std::array<GLint, 4> viewport() {
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

// Leaves the queried unit active, which is why the last test selects unit 0 again at its end.
GLint textureOnUnit(int unit) {
  GLint id = -1;
  glActiveTexture(GL_TEXTURE0 + unit);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
  return id;
}

class RenderTargetTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // The sizes differ, so each bound target can be told apart by its viewport.
    a.create(16, 8);
    b.create(32, 24);
    c.create(8, 8);
  }
  RenderTarget a, b, c;
};

}  // namespace

TEST_F(RenderTargetTest, CreateSetsSizesAndLeavesTheWindowBound) {
  EXPECT_EQ(a.width, 16);
  // The texture stores its size as floats.
  EXPECT_EQ(a.texture->width, 16.0f);
  EXPECT_EQ(a.texture->height, 8.0f);
  EXPECT_EQ(a.texture->unit, 0);
  EXPECT_FALSE(a.texture->bound);
  EXPECT_EQ(framebufferBinding(), 0);
  // The named query checks the framebuffer without binding it, so the check above that the window
  // is bound still holds.
  EXPECT_EQ(glCheckNamedFramebufferStatus(a.fbo, GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

TEST_F(RenderTargetTest, UnbindRestoresThePreviousTargetAndViewport) {
  a.bind();
  b.bind();
  EXPECT_EQ(framebufferBinding(), static_cast<GLint>(b.fbo));
  EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 32, 24}));
  b.unbind();
  EXPECT_EQ(framebufferBinding(), static_cast<GLint>(a.fbo));
  EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 16, 8}));
  a.unbind();
  EXPECT_EQ(framebufferBinding(), 0);
  EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, windowWidth, windowHeight}));
  EXPECT_TRUE(renderTargetStack().empty());
}

TEST_F(RenderTargetTest, UnbindingATargetNotOnTopReappliesTheTop) {
  a.bind();
  b.bind();
  // Unbinding a while b is on top leaves two entries on the stack and b still bound with its 32x24
  // viewport.
  a.unbind();
  EXPECT_EQ(renderTargetStack().size(), 2u);
  EXPECT_EQ(framebufferBinding(), static_cast<GLint>(b.fbo));
  EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 32, 24}));
}

TEST_F(RenderTargetTest, TextureUnitStacksRestoreWhatWasBound) {
  GLTexture& s = *a.texture;
  GLTexture& t = *b.texture;
  s.bind(0);
  // t is pushed over s on unit 0.
  t.bind(0);
  EXPECT_EQ(textureOnUnit(0), static_cast<GLint>(t.id));
  t.unbind();
  EXPECT_EQ(textureOnUnit(0), static_cast<GLint>(s.id)) << "S is back on unit 0";
  EXPECT_FALSE(t.bound);

  // Binding the top texture again leaves the stack as it was.
  s.bind(0);
  // s is already on top, so binding it again adds no second entry.
  EXPECT_EQ(textureUnitStacks()[0].size(), 1u);

  // Moving T from unit 0 to unit 1 gives unit 0 its previous texture back.
  t.bind(0);
  // Rebinding t on unit 1 removes it from unit 0's stack, which makes s current there again, and
  // t's unit changes to 1.
  t.bind(1);
  EXPECT_EQ(textureOnUnit(0), static_cast<GLint>(s.id));
  EXPECT_EQ(textureOnUnit(1), static_cast<GLint>(t.id));
  EXPECT_EQ(t.unit, 1);
  t.unbind();
  EXPECT_EQ(textureOnUnit(1), 0);
  s.unbind();
  EXPECT_EQ(textureOnUnit(0), 0);
}

TEST_F(RenderTargetTest, MovingOffAnEmptyUnitLeavesItsGlBindingAlone) {
  GLTexture& u = *c.texture;
  u.bind(2);
  u.bind(3);  // unit 2's stack is now empty: GL keeps U bound there
  EXPECT_EQ(textureOnUnit(2), static_cast<GLint>(u.id));
  u.unbind();
  EXPECT_TRUE(textureUnitStacks()[3].empty());

  GLTexture stray;  // never bound: unbinding only clears the flag
  stray.unit = 5;
  stray.bound = true;
  stray.unbind();
  EXPECT_FALSE(stray.bound);
  // The helper left the last queried unit active; unit 0 is selected again for later code.
  glActiveTexture(GL_TEXTURE0);
}
