// The table of files compiled into the program (generated from data/resources.manifest).
#pragma once

#include <cstdint>
#include <span>

struct EmbeddedResource {
  const char* name;  // upper case, sorted
  const unsigned char* data;
  std::uint32_t size;
};

std::span<const EmbeddedResource> embeddedResources();
