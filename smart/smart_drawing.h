// A line drawing on the GPU: the loaded points twice over, once untouched and once
// animated by a small compute program that makes the lines shimmer like particles, and
// the strokes of the current part drawn as line strips from the animated copy.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/vector_types.h"
#include "gfx/shader_program.h"
#include "gfx/state_archive.h"
#include "gfx/storage_buffer.h"
#include "smart/smart_format.h"

class SmartDrawing {
 public:
  SmartDrawing();
  ~SmartDrawing();
  SmartDrawing(const SmartDrawing&) = delete;
  SmartDrawing& operator=(const SmartDrawing&) = delete;

  // Loads the embedded drawing at that path ("Data\gfx\smart\overlay\jaw.smart").
  void load(const std::string& fileName);
  // Loads from a file's bytes; `name` labels warnings.
  void loadFromBytes(std::span<const std::uint8_t> bytes, const std::string& name);

  // True when load() read the drawing from that resource (name as stored).
  bool usesResource(const std::string& resourceName) const;
  // Takes the new bytes of the file of load(), keeping the settings, the current part and
  // the centre, then calls onReload. Empty on success; otherwise one line saying what is
  // wrong with the file, and the drawing stays as it was.
  std::string reload(std::span<const std::uint8_t> bytes);
  // Set by an owner that keeps data of its own made from the drawing's points.
  std::function<void()> onReload;

  // The current part's loaded positions, then their offsets from the animated ones.
  std::vector<Vec2> originalsAndOffsets();

  // The scatter, at most `updatesPerSecond` times per second of demo time. A step back in
  // demo time starts the interval afresh from there and scatters nothing.
  void update();
  // Moves the current part to a new centre at once.
  void setCenter(float x, float y);
  // Draws the current part's strokes; the caller binds the drawing program.
  void render();
  // What the drawing carries from one update to the next: the scatter's clock and centre,
  // the part, the colour and the animated points.
  void keepState(StateArchive& archive);

  float lastUpdateTime = 0;
  std::int32_t frameStart = 0;
  std::int32_t updateCenter = 0;
  Vec2 oldCenter{0, 0};
  Vec2 center{0, 0};
  std::vector<Vec2> points;
  std::vector<SmartPart> parts;
  std::unique_ptr<ShaderProgram> particleProgram;
  std::unique_ptr<StorageBuffer> originals;
  std::unique_ptr<StorageBuffer> working;
  std::int32_t currentPart = 0;
  float updatesPerSecond = 24.0f;
  float randomSize = 0.0f;
  bool updated = false;
  std::int64_t scatters = 0;  // scatters run by update() so far
  float lineWidth = 1.0f;
  float width = 0;
  float height = 0;
  Vec2 size{1.0f, 1.0f};
  Vec2 ratio{1.0f, 1.0f};
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  const SmartPart* currentPartOrNull() const;
  void dispatch();
  void takeGeometry(SmartGeometry geometry);
  // Warns of what load() found, unless a drawing loaded from the same file said it already.
  void say(const std::string& line);

  std::string fileName_;  // what load() read; empty for drawings made from bytes
  std::string loadLine_;  // what load() said about the file, if anything

  std::int32_t frameCount_ = 0;  // points of the part being animated
  // Stroke ranges of each part, ready for one multi-draw call per part.
  std::vector<std::vector<GLint>> strokeFirsts_;
  std::vector<std::vector<GLsizei>> strokeCounts_;
};

// What a reload of drawing files did.
struct DrawingReload {
  int reloaded = 0;
  std::vector<std::string> errors;  // one line per drawing file that was kept as it was
};
// How many live drawings were loaded from that resource.
int drawingsUsingResource(const std::string& resourceName);
// Reloads every live drawing that was loaded from that resource with the file's new bytes
// (--data reloads; the caller has read the file).
DrawingReload reloadDrawingResource(const std::string& resourceName, std::span<const std::uint8_t> bytes);

// Scatters run so far by every drawing in existence (each one's `scatters`, added up).
std::int64_t scattersOfLiveDrawings();
