// The table of files compiled into the program (generated from data/resources.manifest).
#pragma once

#include <cstdint>
#include <span>

struct EmbeddedResource {
  const char* name;  // upper case, sorted
  const char* path;  // the file under data/ it was made from, as the manifest names it
  const unsigned char* data;
  std::uint32_t size;
};

std::span<const EmbeddedResource> embeddedResources();
