// A PNG file's bytes made in memory, so that the tools write them as they write any file,
// with every step checked (stb's own file writer leaves the close unchecked).
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

// 8 bits a channel, `channels` channels, rows top first, `stride` bytes apart. Empty when
// the encoder fails.
inline std::vector<std::uint8_t> pngBytes(int width, int height, int channels, const void* pixels, int stride) {
  std::vector<std::uint8_t> bytes;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* first = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), first, first + size);
  };
  if (!stbi_write_png_to_func(append, &bytes, width, height, channels, pixels, stride)) bytes.clear();
  return bytes;
}
