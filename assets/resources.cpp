// Lookup of the embedded files by name.
#include "assets/resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "assets/embedded_resources.h"
#include "core/utf8_path.h"
#include "core/warning.h"

namespace {

// The resource folder, and the failures to read its files said so far: a file that many
// loads read (straight.vert serves most programs) is said once, and again only after it
// was read well or fails for another reason. Setting a folder starts both afresh.
struct ResourceFolder {
  std::filesystem::path path;
  std::set<std::string> failuresSaid;  // "<file>: <reason>"
};
ResourceFolder folderOnDisk;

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

// The resource's file in the folder, with the system's own separators (its relative path
// has forward slashes), as the viewer would write it.
std::filesystem::path folderFileOf(const EmbeddedResource& resource) {
  return (folderOnDisk.path / pathFromUtf8(resource.path)).make_preferred();
}

DataFile readFolderFile(const EmbeddedResource& resource) {
  if (folderOnDisk.path.empty()) return DataFile{};
  return readDataFile(folderFileOf(resource), dataFileKindOf(resource.path));
}

std::string embeddedOrigin(const EmbeddedResource& resource) { return std::string("embedded resource ") + resource.name; }

// The folder's copy when it has a readable one, else the embedded copy.
void loadFrom(const EmbeddedResource& resource, std::vector<std::uint8_t>& out, std::string& origin) {
  DataFile copy = readFolderFile(resource);
  const std::string path = utf8FromPath(folderFileOf(resource));
  std::set<std::string>& said = folderOnDisk.failuresSaid;
  if (copy.state == DataFileState::Present) {
    out = std::move(copy.bytes);
    origin = path;
    std::erase_if(said, [&](const std::string& failure) { return failure.starts_with(path + ": "); });
    return;
  }
  if (copy.state == DataFileState::Refused && said.insert(path + ": " + copy.reason).second) {
    warn("cannot read %s: %s; using the embedded copy", path.c_str(), copy.reason.c_str());
  }
  out.assign(resource.data, resource.data + resource.size);
  origin = embeddedOrigin(resource);
}

}  // namespace

void setResourceFolder(const std::filesystem::path& folder) { folderOnDisk = ResourceFolder{folder, {}}; }

const std::filesystem::path& resourceFolder() { return folderOnDisk.path; }

std::filesystem::path resourceFilePath(const std::string& name) {
  const EmbeddedResource* resource = findResource(name);
  if (folderOnDisk.path.empty() || resource == nullptr) return {};
  return folderFileOf(*resource);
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

bool loadResourceFile(std::string path, std::vector<std::uint8_t>& out, std::string& origin) {
  const EmbeddedResource* resource = findResource(resourceNameForPath(std::move(path)));
  if (resource == nullptr) return false;
  loadFrom(*resource, out, origin);
  return true;
}

bool loadResource(const std::string& name, std::vector<std::uint8_t>& out) {
  const EmbeddedResource* resource = findResource(name);
  if (resource == nullptr) return false;
  std::string origin;
  loadFrom(*resource, out, origin);
  return true;
}

DataFile readFolderCopy(const std::string& name) {
  const EmbeddedResource* resource = findResource(name);
  return resource == nullptr ? DataFile{} : readFolderFile(*resource);
}

bool loadEmbeddedResource(const std::string& name, std::vector<std::uint8_t>& out) {
  const EmbeddedResource* resource = findResource(name);
  if (resource == nullptr) return false;
  out.assign(resource->data, resource->data + resource->size);
  return true;
}

bool isEmbeddedCopy(std::string path, const std::vector<std::uint8_t>& bytes) {
  const EmbeddedResource* resource = findResource(resourceNameForPath(std::move(path)));
  return resource != nullptr && bytes.size() == resource->size &&
         (bytes.empty() || std::memcmp(bytes.data(), resource->data, bytes.size()) == 0);
}
