/*
 * Draws into a test's render target and reads the result back. Each function binds the target,
 * reads while it is bound and then unbinds, so the read sees the target and not the window.
 * pixelAt indexes the flat RGBA array that readPixels returns.
 */
#include "support/draw_target.h"

#include "support/gl_test.h"

std::vector<float> DrawTarget::draw(const std::function<void()>& drawing, Vec4 background) {
  target.bind();
  glClearColor(background.x, background.y, background.z, background.w);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear colour goes back to opaque black, so a later clear elsewhere does not pick up this
  // background.
  glClearColor(0, 0, 0, 1);
  drawing();
  std::vector<float> pixels = readPixels(0, 0, target.width, target.height);
  target.unbind();
  return pixels;
}

std::vector<float> DrawTarget::drawOver(const std::function<void()>& drawing) {
  target.bind();
  drawing();
  std::vector<float> pixels = readPixels(0, 0, target.width, target.height);
  target.unbind();
  return pixels;
}

std::vector<float> targetPixels(RenderTarget& target) {
  target.bind();
  std::vector<float> pixels = readPixels(0, 0, target.width, target.height);
  target.unbind();
  return pixels;
}

Vec4 targetPixel(RenderTarget& target, int x, int y) {
  target.bind();
  const Vec4 pixel = readPixel(x, y);
  target.unbind();
  return pixel;
}

Vec4 pixelAt(const std::vector<float>& rgba, int width, int x, int y) {
  // Four floats per pixel in rows of `width`; for example, (2, 1) in a picture 4 wide starts at (1
  // * 4 + 2) * 4 = 24. x and y must lie inside the picture, because nothing checks them.
  const float* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}
