// Lookup of embedded files by an arbitrary path or name: by path and by the name the path
// makes must find the same file, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  std::vector<std::uint8_t> whole;
  const bool found = loadResourceFile(path, whole);
  std::vector<std::uint8_t> byName;
  if (loadResource(resourceNameForPath(path), byName) != found || byName != whole) std::abort();
  return 0;
}
