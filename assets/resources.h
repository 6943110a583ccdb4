// Embedded files, found by the path the code would use on disk.
//
// A path becomes a resource name by turning every backslash into an underscore;
// names compare without regard to case ("Data\vorlund.smart" finds DATA_VORLUND.SMART).
// Forward slashes are not translated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Read-only cursor over one resource, handed to the sync player in place of a FILE.
struct ResourceStream {
  const unsigned char* data;
  std::uint32_t size;
  std::uint32_t position;
};

std::string resourceNameForPath(std::string path);

bool loadResourceFile(std::string path, std::vector<std::uint8_t>& out);
bool loadResource(const std::string& name, std::vector<std::uint8_t>& out);

// Stream callbacks shaped like fopen, fread and fclose.
void* openResourceStream(const char* name, const char* mode);
std::size_t readResourceStream(void* destination, std::size_t elementSize, std::size_t elementCount, void* stream);
int closeResourceStream(void* stream);
