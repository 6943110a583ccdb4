/*
 * Reads the default framebuffer's back buffer as tightly packed RGBA bytes; the upright form then
 * swaps the rows end for end and forces every alpha byte to 255.
 */
#include "gfx/back_buffer.h"

#include <cstring>

#include "gfx/gl.h"

void readBackBuffer(int width, int height, std::vector<std::uint8_t>& pixels) {
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Alignment 1 packs rows with no padding, so the vector holds exactly width*height*4 bytes for
  // any width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

std::vector<std::uint8_t> readBackBufferUpright(int width, int height) {
  std::vector<std::uint8_t> pixels;
  readBackBuffer(width, height, pixels);
  // GL's rows run bottom-up; images run top-down.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> row(stride);
  // Row y trades with row height-1-y, so height 5 swaps 0 with 4 and 1 with 3, and the middle row
  // stays put.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<size_t>(y) * stride;
    std::uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  // The window has no alpha channel worth keeping.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}
