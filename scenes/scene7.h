// Scene7: a Sierpinski triangle of 65536 points, made once by the chaos game and revealed
// point by point by track "s7_currentPoint": revealed points are small dots, each with a
// ring that pulses from large to small over half a beat after its point was reached.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/vector_types.h"
#include "engine/scene_interfaces.h"
#include "engine/track_registry.h"
#include "gfx/shader_program.h"
#include "gfx/storage_buffer.h"

class Scene7 : public IScene {
 public:
  Scene7();
  void update() override;
  void render() override;
  // The triangle's points for the window's new shape.
  void fitToWindow() override;
  void keepState(StateArchive& archive) override {
    archive.value(sceneTime);
    archive.value(previousPoint);
    archive.value(currentPoint);
    archive.cpuBuffer(*timingBuffer);
  }
  bool drawsSamePictureAgain() const override {
    return pointsProgram->runsBuiltInText() && highlightProgram->runsBuiltInText();
  }

  // How many points get a dot and how many a ring for the current track value.
  std::int32_t dotCount() const;
  std::int32_t ringCount() const;

  float sceneTime = 0;
  std::int32_t previousPoint = 0;
  std::int32_t currentPoint = 0;
  std::unique_ptr<StorageBuffer> pointBuffer;   // pointCount x (x, y), clip space
  std::unique_ptr<StorageBuffer> timingBuffer;  // pointCount x scene time last reached
  std::int32_t pointCount = 65536;
  std::unique_ptr<ShaderProgram> pointsProgram;
  std::unique_ptr<ShaderProgram> highlightProgram;
  float size = 0.5f;
  Vec4 pointColor{1, 1, 1, 1};
  std::int32_t highlight = 0;
  Vec4 ringColor{0.3f, 1.0f, 0.7f, 1.0f};

 private:
  // The chaos game for the window's shape, into pointBuffer.
  void placePoints();

  TrackHandle currentPointTrack_;
  std::uint32_t randomStateAtStart_ = 0;  // the generator's state when the points were made
};

// The chaos game inside the triangle (0, 0.8), (-0.92 / aspect, -0.8), (0.92 / aspect, -0.8),
// drawing from the demo's random generator.
std::vector<Vec2> chaosGamePoints(float aspect, int count);
