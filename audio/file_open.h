// Opening the music file with stdio by a UTF-8 name, and 64-bit positions in it, so long
// files seek correctly where long is 32 bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Read-only, binary; nullptr with errno set when it cannot be opened.
std::FILE* openForReading(const std::string& utf8Path);
int seekFile64(std::FILE* file, std::int64_t offset, int whence);
std::int64_t tellFile64(std::FILE* file);
