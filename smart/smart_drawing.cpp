#include "smart/smart_drawing.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "assets/resources.h"
#include "core/demo_state.h"
#include "core/warning.h"
#include "gfx/plain_path.h"

namespace {

// Every drawing in existence, so a changed file can reach the drawings loaded from it.
std::vector<SmartDrawing*> liveDrawings;

// What a line about the drawing calls it: the folder's file when the bytes came from there,
// else the path the code asked for.
std::string sourceLabel(const std::string& fileName, const std::string& origin) {
  return origin.starts_with("embedded resource ") ? fileName : origin;
}

}  // namespace

SmartDrawing::SmartDrawing() {
  liveDrawings.push_back(this);
  particleProgram = buildComputeProgram("smart.glsl");
  particleProgram->bind();
  particleProgram->registerUniform(&randomSize, "randomSize");
  particleProgram->registerUniform(&center, "center");
  particleProgram->registerUniform(&oldCenter, "oldCenter");
  particleProgram->registerUniform(&updateCenter, "updateCenter");
  particleProgram->registerUniform(&frameStart, "frameStart");
  particleProgram->registerUniform(&frameCount_, "frameCount");
  particleProgram->unbind();
}

SmartDrawing::~SmartDrawing() { std::erase(liveDrawings, this); }

void SmartDrawing::load(const std::string& fileName) {
  fileName_ = fileName;
  std::vector<std::uint8_t> bytes;
  std::string origin;
  if (!loadResourceFile(fileName, bytes, origin)) {
    say("drawing " + fileName + " is missing; it draws nothing");
    return;
  }
  SmartGeometry geometry = parseSmartDrawing(bytes, sourceLabel(fileName, origin));
  // A folder's drawing beyond the limits gives way to the one built in, as an unreadable
  // file does; the line says so.
  if (geometry.refused && !isEmbeddedCopy(fileName, bytes) &&
      loadEmbeddedResource(resourceNameForPath(fileName), bytes)) {
    const std::string refusal = geometry.warning;
    geometry = parseSmartDrawing(bytes, fileName);
    geometry.warning = refusal + "; using the embedded copy";
  }
  if (!geometry.warning.empty()) say(geometry.warning);
  takeGeometry(std::move(geometry));
}

void SmartDrawing::say(const std::string& line) {
  loadLine_ = line;
  // Scenes that share a file load it one after the other: its line is said once.
  for (const SmartDrawing* other : liveDrawings) {
    if (other != this && other->fileName_ == fileName_ && other->loadLine_ == line) return;
  }
  warn("%s", line.c_str());
}

void SmartDrawing::loadFromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  SmartGeometry geometry = parseSmartDrawing(bytes, name);
  if (!geometry.warning.empty()) warn("%s", geometry.warning.c_str());
  takeGeometry(std::move(geometry));
}

void SmartDrawing::takeGeometry(SmartGeometry geometry) {
  width = geometry.width;
  height = geometry.height;
  ratio = geometry.ratio;
  points = std::move(geometry.points);
  parts = std::move(geometry.parts);

  strokeFirsts_.assign(parts.size(), {});
  strokeCounts_.assign(parts.size(), {});
  for (size_t p = 0; p < parts.size(); ++p) {
    for (const StrokeRange& stroke : parts[p].strokes) {
      strokeFirsts_[p].push_back(stroke.first);
      strokeCounts_[p].push_back(stroke.count);
    }
  }

  if (points.empty()) {  // nothing to animate or draw
    originals.reset();
    working.reset();
    return;
  }
  const auto bytesNeeded = static_cast<std::int32_t>(points.size() * sizeof(Vec2));
  originals = std::make_unique<StorageBuffer>(bytesNeeded, GL_STATIC_COPY);
  std::memcpy(originals->copy.data(), points.data(), static_cast<size_t>(bytesNeeded));
  originals->fill();
  working = std::make_unique<StorageBuffer>(bytesNeeded, GL_DYNAMIC_COPY);
  // At the centre the drawing was moved to (none at first load), as a scatter would put it.
  Vec2* animated = working->as<Vec2>();
  for (size_t i = 0; i < points.size(); ++i) animated[i] = {points[i].x + center.x, points[i].y + center.y};
  working->fill();
}

bool SmartDrawing::usesResource(const std::string& resourceName) const {
  return !fileName_.empty() && storedResourceName(fileName_) == resourceName;
}

std::string SmartDrawing::reload(std::span<const std::uint8_t> bytes) {
  // The bytes come from the folder's file (or from the embedded copy when the file went
  // away, which says nothing).
  const std::filesystem::path file = resourceFilePath(storedResourceName(fileName_));
  SmartGeometry geometry = parseSmartDrawing(bytes, file.empty() ? fileName_ : file.string());
  if (!geometry.warning.empty()) return geometry.warning + "; the old drawing stays";
  takeGeometry(std::move(geometry));
  if (onReload) onReload();
  return "";
}

int drawingsUsingResource(const std::string& resourceName) {
  return static_cast<int>(std::count_if(liveDrawings.begin(), liveDrawings.end(),
                                        [&](const SmartDrawing* drawing) { return drawing->usesResource(resourceName); }));
}

DrawingReload reloadDrawingResource(const std::string& resourceName, std::span<const std::uint8_t> bytes) {
  DrawingReload reload;
  for (SmartDrawing* drawing : liveDrawings) {
    if (!drawing->usesResource(resourceName)) continue;
    const std::string error = drawing->reload(bytes);
    if (error.empty()) {
      ++reload.reloaded;
    } else if (std::find(reload.errors.begin(), reload.errors.end(), error) == reload.errors.end()) {
      reload.errors.push_back(error);
    }
  }
  return reload;
}

std::int64_t scattersOfLiveDrawings() {
  std::int64_t total = 0;
  for (const SmartDrawing* drawing : liveDrawings) total += drawing->scatters;
  return total;
}

const SmartPart* SmartDrawing::currentPartOrNull() const {
  if (working == nullptr || currentPart < 0 || currentPart >= static_cast<std::int32_t>(parts.size())) {
    return nullptr;
  }
  return &parts[static_cast<size_t>(currentPart)];
}

std::vector<Vec2> SmartDrawing::originalsAndOffsets() {
  std::vector<Vec2> result;
  const SmartPart* part = currentPartOrNull();
  if (part == nullptr) return result;
  for (std::int32_t i = 0; i < part->count; ++i) result.push_back(points[part->first + i]);
  working->readBack();
  const Vec2* animated = working->as<Vec2>();
  for (std::int32_t i = 0; i < part->count; ++i) {
    const Vec2 p = points[part->first + i];
    const Vec2 w = animated[part->first + i];
    result.push_back({p.x - w.x, p.y - w.y});
  }
  return result;
}

void SmartDrawing::dispatch() {
  const SmartPart* part = currentPartOrNull();
  if (part == nullptr || part->count == 0) return;
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, originals->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, working->id);
  frameStart = part->first;
  frameCount_ = part->count;
  particleProgram->bind();
  glDispatchCompute(static_cast<GLuint>((part->count + 63) / 64), 1, 1);
  // The points are read next as vertex data as well as by later dispatches.
  glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT);
  particleProgram->unbind();
}

void SmartDrawing::update() {
  // When demo time steps back (the music's restart rewinds the clock by about 147 s), the
  // interval starts afresh where it now is: the steps back scatter nothing, and the
  // drawing shimmers after them at its usual pace instead of waiting until demo time
  // passes the old value again.
  if (demo.clock.demoTime < lastUpdateTime) lastUpdateTime = demo.clock.demoTime;
  updated = demo.clock.demoTime - lastUpdateTime > 1.0f / updatesPerSecond;
  if (!updated) return;
  lastUpdateTime = demo.clock.demoTime;
  ++scatters;
  dispatch();
  finishOnPlainPath();
}

void SmartDrawing::keepState(StateArchive& archive) {
  archive.value(lastUpdateTime);
  archive.value(frameStart);
  archive.value(updateCenter);
  archive.value(oldCenter);
  archive.value(center);
  archive.value(currentPart);
  archive.value(updated);
  archive.value(color);
  if (working) archive.gpuBuffer(*working);
}

void SmartDrawing::setCenter(float x, float y) {
  oldCenter = center;
  center = {x, y};
  updateCenter = 1;
  dispatch();
  updateCenter = 0;
}

void SmartDrawing::render() {
  const SmartPart* part = currentPartOrNull();
  if (part == nullptr || part->strokes.empty()) return;
  GLfloat previousWidth = 1.0f;
  glGetFloatv(GL_LINE_WIDTH, &previousWidth);
  glLineWidth(lineWidth);
  glBindBuffer(GL_ARRAY_BUFFER, working->id);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glEnableVertexAttribArray(0);
  // One call for all strokes of the part: the same line strips as one call per stroke.
  const auto index = static_cast<size_t>(currentPart);
  glMultiDrawArrays(GL_LINE_STRIP, strokeFirsts_[index].data(), strokeCounts_[index].data(),
                    static_cast<GLsizei>(strokeCounts_[index].size()));
  glDisableVertexAttribArray(0);
  glLineWidth(previousWidth);
}
