/*
 * Moves simulation state in and out of a byte vector in field order: saving appends bytes,
 * restoring reads them from a cursor. A read past the end or a buffer whose saved size differs
 * marks the archive not intact, and every later read is then skipped, leaving fields as they were.
 * GPU buffers are read from and written to GL directly.
 */
#include "gfx/state_archive.h"

#include "gfx/storage_buffer.h"

void StateArchive::bytes(void* data, std::size_t size) {
  if (size == 0) return;
  if (saving()) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), from, from + size);
    return;
  }
  if (!intact_ || read_ + size > bytes_.size()) {
    intact_ = false;
    return;
  }
  std::memcpy(data, bytes_.data() + read_, size);
  read_ += size;
}

void StateArchive::gpuBuffer(StorageBuffer& buffer) {
  std::int32_t size = buffer.size;
  value(size);
  // On restore `size` now holds the saved size, so a saved 1024 against a 2048-byte buffer ends
  // the restore here.
  if (size != buffer.size) intact_ = false;  // a buffer of another size: other content
  if (!intact_) return;
  if (saving()) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + static_cast<std::size_t>(size));
    glBindBuffer(GL_COPY_READ_BUFFER, buffer.id);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, bytes_.data() + at);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return;
  }
  if (read_ + static_cast<std::size_t>(size) > bytes_.size()) {
    intact_ = false;
    return;
  }
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.id);
  glBufferSubData(GL_COPY_WRITE_BUFFER, 0, size, bytes_.data() + read_);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  read_ += static_cast<std::size_t>(size);
}

void StateArchive::cpuBuffer(StorageBuffer& buffer) {
  std::int32_t size = buffer.size;
  value(size);
  if (size != buffer.size) intact_ = false;
  if (!intact_) return;
  bytes(buffer.copy.data(), static_cast<std::size_t>(size));
  if (!saving() && intact_) buffer.fill();
}
