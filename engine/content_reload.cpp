#include "engine/content_reload.h"

#include <filesystem>

#include "assets/resources.h"
#include "core/warning.h"
#include "engine/track_registry.h"
#include "gfx/shader_program.h"
#include "smart/smart_drawing.h"

namespace {

constexpr auto lookInterval = std::chrono::seconds(1);

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isShader(const std::string& resourceName) {
  return endsWith(resourceName, ".FRAG") || endsWith(resourceName, ".VERT") || endsWith(resourceName, ".GLSL");
}

}  // namespace

TrackTaken replaceTrackKeys(SyncTrack& track, TrackFileChange change) {
  if (change.keys == track.keys) return TrackTaken::AlreadyHad;
  track.keys = std::move(change.keys);
  return TrackTaken::Took;
}

ContentReload::ContentReload(TakeKeys takeKeys)
    : takeKeys_(takeKeys ? std::move(takeKeys) : TakeKeys(replaceTrackKeys)),
      lastLook_(std::chrono::steady_clock::now()) {}

void ContentReload::poll() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < lookInterval) return;
  lastLook_ = now;
  checkNow();
}

void ContentReload::checkNow() {
  for (const std::string& name : watch_.changedResources()) reloadResource(name);
}

void ContentReload::say(const std::string& line) {
  inform("%s", line.c_str());
  lines_.push_back(line);
}

void ContentReload::reloadResource(const std::string& resourceName) {
  const std::string file = resourceFilePath(resourceName).string();
  if (endsWith(resourceName, ".TRACK")) {
    SyncDevice* device = trackDevice();
    for (const auto& [name, track] : registeredTracks()) {
      if (storedResourceName(trackFileName(device->baseName, name)) != resourceName) continue;
      TrackFileChange change;
      change.file = file;
      if (readTrackKeys(device, name, change.keys) == TrackFileRead::Broken) {
        say(file + " is shorter than its key count says; the track keeps its keys");
        return;
      }
      std::error_code error;
      change.gone = !std::filesystem::exists(file, error);
      const bool gone = change.gone;
      const std::size_t count = change.keys.size();
      if (takeKeys_(*track, std::move(change)) != TrackTaken::Took) return;
      const std::string keyCount = std::to_string(count) + (count == 1 ? " key" : " keys");
      say(gone ? file + " is gone; the track plays the program's own copy (" + keyCount + ")"
               : "reloaded " + file + " (" + keyCount + ")");
    }
  } else if (isShader(resourceName)) {
    const ShaderReload reload = reloadShaderResource(resourceName);
    for (const std::string& error : reload.errors) say(error);
    if (reload.rebuilt > 0) {
      ++shadersReloaded_;
      say("reloaded " + file + " (" + std::to_string(reload.rebuilt) + (reload.rebuilt == 1 ? " program)" : " programs)"));
    }
  } else if (endsWith(resourceName, ".SMART")) {
    const DrawingReload reload = reloadDrawingResource(resourceName);
    for (const std::string& error : reload.errors) say(error);
    if (reload.reloaded > 0) {
      ++drawingsReloaded_;
      say("reloaded " + file);
    }
  }
}
