// Reads the window's back buffer and writes it as an upright PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RGBA bytes of the back buffer, top row first.
std::vector<std::uint8_t> readBackBufferUpright(int width, int height);
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
