/*
 * Keeps each embedded resource's file stamp (type, modification time, size) in the resource folder
 * and reports the names whose stamp differs from the previous call; the constructor's call only
 * records stamps, and a new folder restarts from its current state.
 */
#include "assets/resource_watch.h"

#include "assets/embedded_resources.h"
#include "assets/resources.h"

ResourceWatch::ResourceWatch() { changedResources(); }

ResourceWatch::Stamp ResourceWatch::stampOf(const std::filesystem::path& path) {
  Stamp stamp;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  stamp.type = status.type();  // not_found, or none when it cannot be looked at
  // Anything else keeps zero time and size, so only its type marks a change.
  if (!std::filesystem::is_regular_file(status)) return stamp;
  stamp.modified = std::filesystem::last_write_time(path, error);
  stamp.size = std::filesystem::file_size(path, error);
  return stamp;
}

std::vector<std::string> ResourceWatch::changedResources() {
  std::vector<std::string> changed;
  if (resourceFolder() != folder_) {
    // Another folder: start over from how it looks now.
    folder_ = resourceFolder();
    stamps_.clear();
  }
  if (folder_.empty()) return changed;
  // With no stamps yet, every file is recorded and none reported.
  const bool first = stamps_.empty();
  for (const EmbeddedResource& resource : embeddedResources()) {
    const Stamp now = stampOf(folder_ / resource.path);
    Stamp& before = stamps_[resource.name];
    if (!first && !(now == before)) changed.push_back(resource.name);
    before = now;
  }
  return changed;
}
