/*
 * Checks a resource watch at most once a second and sends each changed resource to a track, shader
 * or drawing reload by the ending of its name. Each reload starts from the folder copy. A missing
 * file falls back to the embedded bytes, while a file that is refused or broken leaves the running
 * content untouched. Every outcome goes through say(), which prints it and appends it to lines_.
 * The shader and drawing counters rise only when something was actually rebuilt.
 */
#include "engine/content_reload.h"

#include <filesystem>

#include "assets/resources.h"
#include "core/utf8_path.h"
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
  // Endings are compared exactly, in upper case.
  return endsWith(resourceName, ".FRAG") || endsWith(resourceName, ".VERT") || endsWith(resourceName, ".GLSL");
}

std::string cannotRead(const std::string& path, const std::string& reason) {
  return "cannot read " + path + ": " + reason;
}

}  // namespace

TrackTaken replaceTrackKeys(SyncTrack& track, TrackFileChange change) {
  // Equal keys mean the track already plays what the file holds, so nothing changes and no line is
  // said.
  if (change.keys == track.keys) return TrackTaken::AlreadyHad;
  track.keys = std::move(change.keys);
  return TrackTaken::Took;
}

ContentReload::ContentReload(TakeKeys takeKeys)
    : takeKeys_(takeKeys ? std::move(takeKeys) : TakeKeys(replaceTrackKeys)),
      lastLook_(std::chrono::steady_clock::now()) {}

void ContentReload::poll() {
  const auto now = std::chrono::steady_clock::now();
  // lastLook_ starts at construction, so the first look comes a second later; checkNow() looks at
  // once.
  if (now - lastLook_ < lookInterval) return;
  lastLook_ = now;
  checkNow();
}

void ContentReload::checkNow() {
  for (const std::string& name : watch_.changedResources()) reloadResource(name);
}

void ContentReload::say(const std::string& line) {
  // The line goes through "%s" so that a % in a path is not read as a format.
  inform("%s", line.c_str());
  lines_.push_back(line);
}

void ContentReload::reloadResource(const std::string& resourceName) {
  const std::string path = utf8FromPath(resourceFilePath(resourceName));
  DataFile file = readFolderCopy(resourceName);
  // A file that went away leaves its place to the embedded copy, as at start-up.
  const bool removed = file.state == DataFileState::Missing;
  // A removed file with no embedded copy changes nothing and says nothing.
  if (removed && !loadEmbeddedResource(resourceName, file.bytes)) return;
  // A resource with any other ending is ignored.
  if (endsWith(resourceName, ".TRACK")) {
    reloadTrack(resourceName, path, file, removed);
  } else if (isShader(resourceName)) {
    reloadShader(resourceName, path, file, removed);
  } else if (endsWith(resourceName, ".SMART")) {
    reloadDrawing(resourceName, path, file, removed);
  }
}

void ContentReload::reloadTrack(const std::string& resourceName, const std::string& path, const DataFile& file,
                                bool removed) {
  // Without a track device there are no track file names to match against.
  SyncDevice* device = trackDevice();
  if (device == nullptr) return;
  for (const auto& [name, track] : registeredTracks()) {
    // Each registered track's file name is mapped to a resource name; only the first match is
    // handled, and the function then returns.
    if (storedResourceName(trackFileName(device->baseName, name)) != resourceName) continue;
    // A refused file is reported only when a track reads that resource.
    if (file.state == DataFileState::Refused) {
      say(cannotRead(path, file.reason) + "; the track keeps its keys");
      return;
    }
    TrackFileChange change;
    change.file = path;
    change.gone = removed;
    if (decodeTrackFile(file.bytes, change.keys) == TrackFileRead::Broken) {
      say(path + " " + trackFileProblem(file.bytes) + "; the track keeps its keys");
      return;
    }
    // The count is taken before change is moved into the taker.
    const std::size_t count = change.keys.size();
    // The taker says why it refused; keys it had already (the editor's own save) need no line.
    if (takeKeys_(*track, std::move(change)) != TrackTaken::Took) return;
    const std::string counted = std::to_string(count) + (count == 1 ? " key" : " keys");
    // 12 keys read "reloaded PATH (12 keys)", and a single key reads "1 key".
    say(removed ? path + " was removed; using the embedded copy (" + counted + ")"
                : "reloaded " + path + " (" + counted + ")");
    return;
  }
}

void ContentReload::reloadShader(const std::string& resourceName, const std::string& path, const DataFile& file,
                                 bool removed) {
  // A shader that no program uses is not reloaded and says nothing.
  if (programsUsingResource(resourceName) == 0) return;
  if (file.state == DataFileState::Refused) {
    say(cannotRead(path, file.reason) + "; the old programs keep running");
    return;
  }
  const ShaderReload reload = reloadShaderResource(resourceName, file.bytes);
  // Compile and link errors are said even when other programs were rebuilt.
  for (const std::string& error : reload.errors) say(error);
  if (reload.rebuilt == 0) return;
  // The counter counts reloaded files, not programs: one file that rebuilds three programs adds 1.
  ++shadersReloaded_;
  const std::string counted = std::to_string(reload.rebuilt) + (reload.rebuilt == 1 ? " program" : " programs");
  say(removed ? path + " was removed; using the embedded copy (" + counted + ")"
              : "reloaded " + path + " (" + counted + ")");
}

void ContentReload::reloadDrawing(const std::string& resourceName, const std::string& path, const DataFile& file,
                                  bool removed) {
  // A drawing file that nothing uses is skipped without a line.
  if (drawingsUsingResource(resourceName) == 0) return;
  if (file.state == DataFileState::Refused) {
    say(cannotRead(path, file.reason) + "; the old drawing stays");
    return;
  }
  const DrawingReload reload = reloadDrawingResource(resourceName, file.bytes);
  for (const std::string& error : reload.errors) say(error);
  // Errors alone leave the counter unchanged, so whatever follows it is not refreshed for a reload
  // that failed.
  if (reload.reloaded == 0) return;
  ++drawingsReloaded_;
  say(removed ? path + " was removed; using the embedded copy" : "reloaded " + path);
}
