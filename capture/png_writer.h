// Writes RGBA pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgba` holds the rows top row first.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
