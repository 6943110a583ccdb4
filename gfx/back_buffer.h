// Reading the window's back buffer into memory: the picture of a screenshot or a captured frame.
#pragma once

#include <cstdint>
#include <vector>

// RGBA bytes of the back buffer as GL holds them, bottom row first.
void readBackBuffer(int width, int height, std::vector<std::uint8_t>& pixels);

// RGBA bytes of the back buffer, top row first, alpha set opaque.
std::vector<std::uint8_t> readBackBufferUpright(int width, int height);
