// Reading the window's back buffer into memory: the picture of a screenshot or a captured frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/gl.h"

// RGBA bytes of the back buffer as GL holds them, bottom row first.
void readBackBuffer(int width, int height, std::vector<std::uint8_t>& pixels);

// RGBA bytes of the back buffer, top row first, alpha set opaque.
std::vector<std::uint8_t> readBackBufferUpright(int width, int height);

// Reads a stream of frames from the back buffer. Each read goes into a pixel buffer
// object and is collected a frame later, so the copy runs while the next frame is drawn.
// On the plain path every read is finished at once, as readBackBuffer does it.
class BackBufferReader {
 public:
  using FrameUse = std::function<void(const std::uint8_t* pixels, std::size_t size)>;

  BackBufferReader(int width, int height);
  ~BackBufferReader();
  BackBufferReader(const BackBufferReader&) = delete;
  BackBufferReader& operator=(const BackBufferReader&) = delete;

  // Starts reading the back buffer as it is now. Frames read earlier and not yet
  // collected beyond the one before it are handed to `use` first, oldest first.
  void read(const FrameUse& use);
  // Hands every frame read and not yet collected to `use`, oldest first.
  void collectAll(const FrameUse& use);

 private:
  void collectOldest(const FrameUse& use);

  int width_;
  int height_;
  std::size_t size_;
  GLuint buffers_[2] = {0, 0};
  int pending_ = 0;   // reads started and not collected
  int next_ = 0;      // buffer of the next read
  std::vector<std::uint8_t> plainPixels_;
};
