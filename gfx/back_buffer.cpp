#include "gfx/back_buffer.h"

#include <cstring>

#include "gfx/plain_path.h"

void readBackBuffer(int width, int height, std::vector<std::uint8_t>& pixels) {
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

std::vector<std::uint8_t> readBackBufferUpright(int width, int height) {
  std::vector<std::uint8_t> pixels;
  readBackBuffer(width, height, pixels);
  // GL's rows run bottom-up; images run top-down.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> row(stride);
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

BackBufferReader::BackBufferReader(int width, int height)
    : width_(width), height_(height), size_(static_cast<std::size_t>(width) * height * 4) {
  if (plainPath()) return;
  glGenBuffers(2, buffers_);
  for (GLuint buffer : buffers_) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(size_), nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

BackBufferReader::~BackBufferReader() {
  if (buffers_[0] != 0) glDeleteBuffers(2, buffers_);
}

void BackBufferReader::read(const FrameUse& use) {
  if (plainPath()) {
    readBackBuffer(width_, height_, plainPixels_);
    use(plainPixels_.data(), plainPixels_.size());
    return;
  }
  if (pending_ == 2) collectOldest(use);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next_]);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  next_ = 1 - next_;
  ++pending_;
}

void BackBufferReader::collectAll(const FrameUse& use) {
  while (pending_ > 0) collectOldest(use);
}

void BackBufferReader::collectOldest(const FrameUse& use) {
  // The oldest pending read went into the buffer before the newest one.
  const GLuint buffer = buffers_[pending_ == 2 ? next_ : 1 - next_];
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size_), GL_MAP_READ_BIT);
  if (mapped != nullptr) use(static_cast<const std::uint8_t*>(mapped), size_);
  glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  --pending_;
}
