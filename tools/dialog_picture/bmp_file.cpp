// BITMAPFILEHEADER + BITMAPINFOHEADER, then BGR rows from the bottom up.
#include "bmp_file.h"

namespace {

// Writes the low two bytes of v, least significant first, since every BMP header field is
// little-endian.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb) {
  // Bytes per row, rounded up to a multiple of 4. A width of 464 gives 1392, which is already
  // aligned; a width of 5 gives 15, which becomes 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(height);
  constexpr std::uint32_t headerBytes = 14 + 40;
  std::vector<std::uint8_t> out;
  out.reserve(headerBytes + pixelBytes);
  // File header.
  out.push_back('B');
  out.push_back('M');
  // The file size counts the headers, pixels and padding: 54 + 1392 × 600 = 835254 for the dialog
  // picture.
  put32(out, headerBytes + pixelBytes);
  put32(out, 0);
  put32(out, headerBytes);
  // Info header: positive height means bottom-up rows.
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));
  put16(out, 1);   // planes
  put16(out, 24);  // bits per pixel
  put32(out, 0);   // no compression
  put32(out, pixelBytes);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  // Walks the input from its last row up, so the file gets bottom-up rows, and swaps each pixel to
  // BGR order.
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      out.push_back(row[x * 3 + 2]);
      out.push_back(row[x * 3 + 1]);
      out.push_back(row[x * 3 + 0]);
    }
    // Zero bytes fill each row out to the stride.
    for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}
