// Reading the window's back buffer into memory: the picture of a screenshot.
#pragma once

#include <cstdint>
#include <vector>

// RGBA bytes of the back buffer, top row first, alpha set opaque.
std::vector<std::uint8_t> readBackBufferUpright(int width, int height);
