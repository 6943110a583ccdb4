// What the simulation carries from one tick (or frame) to the next, as bytes: the way a
// snapshot of the demo is taken and put back. Each owner of such state lists its fields
// once, in keepState(StateArchive&); the archive either writes them out or reads them
// back, so saving and restoring can never disagree about a field.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class StorageBuffer;

class StateArchive {
 public:
  enum class Direction { save, restore };

  // Saving into an empty archive.
  StateArchive() = default;
  // Restoring from what an archive saved.
  explicit StateArchive(const std::vector<std::uint8_t>& saved) : direction_(Direction::restore), bytes_(saved) {}

  bool saving() const { return direction_ == Direction::save; }

  // A plain value (numbers, vectors of numbers, flags).
  template <typename T>
  void value(T& field) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&field, sizeof field);
  }
  // The elements of a vector of plain values; its length is carried too.
  template <typename T>
  void values(std::vector<T>& field) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::uint64_t count = field.size();
    value(count);
    if (!saving()) field.resize(count);
    bytes(field.data(), count * sizeof(T));
  }
  // The contents of a buffer as the GPU holds them: the shaders write it.
  void gpuBuffer(StorageBuffer& buffer);
  // A buffer the CPU writes whole from its copy (fill()): the copy, sent again on restore.
  void cpuBuffer(StorageBuffer& buffer);

  void bytes(void* data, std::size_t size);

  const std::vector<std::uint8_t>& saved() const { return bytes_; }
  // Restoring: false once a read ran past the end (the archive was of other content).
  bool intact() const { return intact_; }

 private:
  Direction direction_ = Direction::save;
  std::vector<std::uint8_t> bytes_;
  std::size_t read_ = 0;
  bool intact_ = true;
};
