/*
 * Owns one GL buffer sized at construction and a same-sized byte copy on the CPU: fill() pushes
 * the copy to the GPU and readBack() pulls the GPU contents into it, both through a mapping of
 * `target`.
 */
#include "gfx/storage_buffer.h"

#include <cstring>

StorageBuffer::StorageBuffer(std::int32_t sizeInBytes, GLenum usageHint)
    : usage(usageHint), size(sizeInBytes), copy(static_cast<size_t>(sizeInBytes), 0) {
  glGenBuffers(1, &id);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, id);
  glBufferData(GL_SHADER_STORAGE_BUFFER, size, nullptr, usage);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  // The GPU side starts as zeros too.
  glBindBuffer(target, id);
  glBufferSubData(target, 0, size, copy.data());
  glBindBuffer(target, 0);
}

StorageBuffer::~StorageBuffer() { glDeleteBuffers(1, &id); }

void StorageBuffer::fill() {
  glBindBuffer(target, id);
  // A mapping that fails copies nothing and leaves both sides as they were.
  if (void* mapping = glMapBuffer(target, GL_WRITE_ONLY)) {
    std::memcpy(mapping, copy.data(), static_cast<size_t>(size));
    glUnmapBuffer(target);
  }
  glBindBuffer(target, 0);
}

void StorageBuffer::readBack() {
  glBindBuffer(target, id);
  if (const void* mapping = glMapBuffer(target, GL_READ_ONLY)) {
    std::memcpy(copy.data(), mapping, static_cast<size_t>(size));
    glUnmapBuffer(target);
  }
  glBindBuffer(target, 0);
}
