// Lookup of embedded files by an arbitrary path or name: whole, and as a stream read in
// pieces of every size up to its end. Both ways must give the same bytes.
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

  void* stream = openResourceStream(resourceNameForPath(path).c_str(), "rb");
  // A name with a NUL in it is cut there by the C-string stream API; only compare when not.
  if (path.find('\0') == std::string::npos && (stream != nullptr) != found) std::abort();
  if (stream == nullptr) return 0;
  std::vector<std::uint8_t> streamed;
  std::uint8_t piece[64];
  for (std::size_t want = 1;; want = want % sizeof piece + 1) {
    const std::size_t got = readResourceStream(piece, 1, want, stream);
    if (got > want) std::abort();
    streamed.insert(streamed.end(), piece, piece + got);
    if (got < want) break;
  }
  if (readResourceStream(piece, 4, 1, stream) != 0) std::abort();
  closeResourceStream(stream);
  if (path.find('\0') == std::string::npos && streamed != whole) std::abort();
  return 0;
}
