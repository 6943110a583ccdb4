// The start-up dialog's background picture: embedded resource 101, a BMP decoded from
// memory into plain RGB rows, top row first.
#pragma once

#include <cstdint>
#include <vector>

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes
};

// False when the bytes are no picture or an empty one.
bool decodePicture(const std::vector<std::uint8_t>& bytes, RgbPicture& picture);

// Resource 101, decoded; false when it is missing or cannot be decoded.
bool loadDialogPicture(RgbPicture& picture);
