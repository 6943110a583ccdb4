// A GL shader storage buffer with a CPU-side copy of its contents. Compute shaders write
// these buffers and the scenes draw them directly as vertex data.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/gl.h"

class StorageBuffer {
 public:
  StorageBuffer(std::int32_t sizeInBytes, GLenum usageHint);
  ~StorageBuffer();
  StorageBuffer(const StorageBuffer&) = delete;
  StorageBuffer& operator=(const StorageBuffer&) = delete;

  // Sends `copy` to the GPU through a write-only mapping.
  void fill();
  // Reads the GPU contents back into `copy`.
  void readBack();

  template <typename T>
  T* as() {
    return reinterpret_cast<T*>(copy.data());
  }

  GLuint id = 0;
  GLenum target = GL_SHADER_STORAGE_BUFFER;
  GLenum usage = 0;
  std::int32_t size = 0;
  std::vector<std::uint8_t> copy;
};
