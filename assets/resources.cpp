// Lookup of the embedded files by name, whole or as a stream.
#include "assets/resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "assets/embedded_resources.h"

namespace {

std::string upperCase(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

const EmbeddedResource* findResource(const std::string& name) {
  const std::string key = upperCase(name);
  const auto table = embeddedResources();
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const EmbeddedResource& r, const std::string& k) { return k.compare(r.name) > 0; });
  if (it == table.end() || key != it->name) return nullptr;
  return &*it;
}

}  // namespace

std::string resourceNameForPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '_');
  return path;
}

bool loadResourceFile(std::string path, std::vector<std::uint8_t>& out) {
  return loadResource(resourceNameForPath(std::move(path)), out);
}

bool loadResource(const std::string& name, std::vector<std::uint8_t>& out) {
  const EmbeddedResource* resource = findResource(name);
  if (resource == nullptr) return false;
  out.assign(resource->data, resource->data + resource->size);
  return true;
}

void* openResourceStream(const char* name, const char* /*mode*/) {
  const EmbeddedResource* resource = findResource(name);
  if (resource == nullptr) return nullptr;
  return new ResourceStream{resource->data, resource->size, 0};
}

std::size_t readResourceStream(void* destination, std::size_t elementSize, std::size_t elementCount, void* stream) {
  auto* s = static_cast<ResourceStream*>(stream);
  std::size_t n = elementSize * elementCount;
  const std::size_t left = s->size - s->position;
  if (n > left) n = left;
  std::memcpy(destination, s->data + s->position, n);
  s->position += static_cast<std::uint32_t>(n);
  return n;
}

int closeResourceStream(void* stream) {
  delete static_cast<ResourceStream*>(stream);
  return 0;
}
