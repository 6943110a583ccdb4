// Draws the desktop icon: the demo's purple square frame mid-flip, glowing on a dark
// rounded tile, at every size the installed icon theme gets.
//
// Usage: icon_generator OUTPUT_FOLDER   (writes vorlund_48.png, vorlund_128.png, vorlund_256.png)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "canvas.h"
#include "square_ring.h"
#include "tools/png_bytes.h"
#include "tools/tool_files.h"

namespace {

// Each size is drawn and written as vorlund_<size>.png, in this order.
constexpr int iconSizes[] = {48, 128, 256};

// Coverage of the rounded tile at a pixel, with a one-pixel soft edge.
float tileCoverage(int x, int y, int size) {
  const float half = size * 0.5f;
  const float radius = size * 0.18f;
  // inner is the half-extent of the tile's straight edges. dx and dy measure how far the pixel
  // centre lies past them, and outside is the distance beyond the rounded corner, which is
  // negative inside the tile. At size 48 this gives half 24, radius 8.64 and inner 14.86.
  const float inner = half - radius - 0.5f;
  const float dx = std::max(std::abs(x + 0.5f - half) - inner, 0.0f);
  const float dy = std::max(std::abs(y + 0.5f - half) - inner, 0.0f);
  const float outside = std::sqrt(dx * dx + dy * dy) - radius;
  // The result is 1 when at least half a pixel inside the edge and 0 when half a pixel outside,
  // with a linear ramp between.
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

std::vector<std::uint8_t> drawIcon(int size) {
  const float s = static_cast<float>(size);
  Canvas art(size, size);
  const Point centre{s * 0.5f, s * 0.5f};
  drawSquareRing(art, {centre, 1.5f * s, 0.0f, 0.0f, 0.0f, 0.18f});
  drawSquareRing(art, {centre, 1.5f * s, 0.26f, 0.08f, 0.0f, 1.0f});

  Canvas canvas(size, size);
  // The glow is a blurred copy at 0.6 weight laid under the sharp art. Its blur argument grows
  // with the icon: 2 at size 48 and about 10.7 at 256.
  canvas.addAll(art.blurred(s / 24.0f), 0.6f);
  canvas.addAll(art);
  const auto rgb = canvas.toRgb8();

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  const float tile[3] = {14, 8, 24};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size + x;
      // The tile colour is added beneath the art and clamped, so black art shows the tile's base
      // colour.
      for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<std::uint8_t>(std::min(255.0f, tile[c] + rgb[i * 3 + c]));
      // Alpha comes from the tile coverage alone, so any art outside the rounded tile becomes
      // transparent.
      rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(255.0f * tileCoverage(x, y, size)));
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::cout << "usage: icon_generator OUTPUT_FOLDER\n"
                 "Writes vorlund_48.png, vorlund_128.png and vorlund_256.png there.\n";
    return 0;
  }
  // Argument errors exit with 2; a missing folder or a failed write exits with 1.
  if (argc != 2 || first.empty() || first[0] == '-') {
    std::cerr << "usage: icon_generator OUTPUT_FOLDER (try --help)\n";
    return 2;
  }
  const std::filesystem::path folder = first;
  if (!std::filesystem::is_directory(folder)) {
    std::cerr << "icon_generator: no such folder: " << folder.string() << "\n";
    return 1;
  }
  for (int size : iconSizes) {
    const std::string path = (folder / ("vorlund_" + std::to_string(size) + ".png")).string();
    const auto rgba = drawIcon(size);
    // The loop stops at the first failed write, and the sizes already written stay on disk.
    if (!tool_files::writeWholeFile("icon_generator", path, pngBytes(size, size, 4, rgba.data(), size * 4))) return 1;
    std::cout << path << ": " << size << "x" << size << "\n";
  }
  return 0;
}
