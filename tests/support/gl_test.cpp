/*
 * Opens one hidden window and starts the render core once per test suite, and tears both down
 * after the last test. Before each test it resets the demo state, empties the render-target and
 * texture-unit stacks and rebinds the default framebuffer with a full-window viewport, so no test
 * inherits another's bindings. After each test, any pending GL error fails it.
 */
#include "support/gl_test.h"

#include "core/demo_state.h"
#include "gfx/render_core.h"
#include "gfx/render_target.h"
#include "gfx/texture.h"
#include "platform/gl_window.h"

void GlTest::SetUpTestSuite() {
  DemoSettings settings;
  settings.width = windowWidth;
  settings.height = windowHeight;
  openWindow(windowWidth, windowHeight, settings, WindowOptions{true});
  initRenderCore();
  glEnable(GL_BLEND);
  // Standard alpha blending, set once for the whole suite.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_PROGRAM_POINT_SIZE);
}

void GlTest::TearDownTestSuite() {
  shutdownRenderCore();
  closeWindow();
}

void GlTest::SetUp() {
  resetDemoState();
  demo.resolution = {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
  renderTargetStack().clear();
  textureUnitStacks().clear();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
}

void GlTest::TearDown() {
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

Vec4 readPixel(int x, int y) {
  Vec4 p;
  // glReadPixels writes four floats straight into p, so Vec4 must be four packed floats.
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, &p);
  return p;
}

std::vector<float> readPixels(int x, int y, int width, int height) {
  std::vector<float> out(static_cast<size_t>(width) * height * 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, out.data());
  return out;
}
