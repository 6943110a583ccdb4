// Windows bitmap files: 24 bits per pixel, bottom-up rows, with the file header.
#pragma once

#include <cstdint>
#include <vector>

// rgb holds width x height pixels, top row first. Rows are padded to 4 bytes as the format wants.
std::vector<std::uint8_t> encodeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb);
