// Writes RGBA pictures as PNG files, checking every step: a picture that did not reach
// the disk whole is a failure with its reason, never a truncated file and success.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgba` holds the rows top row first. A regular file (or a new one) is written under a
// temporary name beside it and renamed over it once flushed, so a failure leaves an
// earlier picture as it was. A target that exists and is no regular file (a device, a
// pipe, a terminal) is written in place, and the program's own descriptors by their
// names (/dev/stdout, /dev/fd/N) are written to directly. False, with the reason in
// `error`, on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);
