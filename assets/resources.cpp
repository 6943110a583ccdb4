// Lookup of the embedded files by name.
#include "assets/resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "assets/embedded_resources.h"
#include "core/warning.h"

namespace {

std::filesystem::path folderOnDisk;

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

// The folder's copy of a resource; false when there is none, so the embedded copy serves.
bool readFolderCopy(const EmbeddedResource& resource, std::vector<std::uint8_t>& out) {
  if (folderOnDisk.empty()) return false;
  const std::filesystem::path path = folderOnDisk / resource.path;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad() || !file.is_open()) {
    warn("cannot read %s; using the embedded copy", path.string().c_str());
    return false;
  }
  out = std::move(bytes);
  return true;
}

}  // namespace

void setResourceFolder(const std::filesystem::path& folder) { folderOnDisk = folder; }

const std::filesystem::path& resourceFolder() { return folderOnDisk; }

std::filesystem::path resourceFilePath(const std::string& name) {
  const EmbeddedResource* resource = findResource(name);
  if (folderOnDisk.empty() || resource == nullptr) return {};
  return folderOnDisk / resource->path;
}

std::string resourceDataPath(const std::string& name) {
  const EmbeddedResource* resource = findResource(name);
  return resource == nullptr ? "" : resource->path;
}

std::string resourceNameForPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '_');
  return path;
}

std::string storedResourceName(const std::string& path) { return upperCase(resourceNameForPath(path)); }

bool loadResourceFile(std::string path, std::vector<std::uint8_t>& out) {
  return loadResource(resourceNameForPath(std::move(path)), out);
}

bool loadResource(const std::string& name, std::vector<std::uint8_t>& out) {
  const EmbeddedResource* resource = findResource(name);
  if (resource == nullptr) return false;
  if (readFolderCopy(*resource, out)) return true;
  out.assign(resource->data, resource->data + resource->size);
  return true;
}

bool loadEmbeddedResourceFile(std::string path, std::vector<std::uint8_t>& out) {
  const EmbeddedResource* resource = findResource(resourceNameForPath(std::move(path)));
  if (resource == nullptr) return false;
  out.assign(resource->data, resource->data + resource->size);
  return true;
}

bool isEmbeddedCopy(std::string path, const std::vector<std::uint8_t>& bytes) {
  const EmbeddedResource* resource = findResource(resourceNameForPath(std::move(path)));
  return resource != nullptr && bytes.size() == resource->size &&
         (bytes.empty() || std::memcmp(bytes.data(), resource->data, bytes.size()) == 0);
}
