/*
 * Implements the 64-bit file helpers with POSIX fopen, fseeko and ftello; the UTF-8 path bytes go
 * to fopen unchanged.
 */
#include <stdio.h>
#include <sys/types.h>

#include "audio/file_open.h"

std::FILE* openForReading(const std::string& utf8Path) { return std::fopen(utf8Path.c_str(), "rb"); }

int seekFile64(std::FILE* file, std::int64_t offset, int whence) { return fseeko(file, static_cast<off_t>(offset), whence); }

std::int64_t tellFile64(std::FILE* file) { return ftello(file); }
