// Scene8: six hollow squares circling a vertical axis, seen edge-on, so they slide from
// side to side; near ones are opaque, far ones faint. The circling advances one radian a
// bar and jumps forward with the bass.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/vector_types.h"
#include "engine/scene_interfaces.h"
#include "gfx/shader_program.h"
#include "gfx/storage_buffer.h"

class Scene8 : public IScene {
 public:
  Scene8();
  void update() override;
  void render() override;
  void keepState(StateArchive& archive) override;
  bool drawsSamePictureAgain() const override { return program->runsBuiltInText(); }

  float sceneTime = 0;
  std::unique_ptr<ShaderProgram> program;
  std::int32_t quadCount = 6;
  std::vector<float> angles;         // radians, per square
  std::vector<Vec3> quadPositions;   // (cos angle, height, sin angle)
  std::vector<float> sizes;          // 40 to 60, in pixels of a 320 x 180 screen
  float lastBass = 0;                // bassIntegrated at the previous update
  std::unique_ptr<StorageBuffer> positionBuffer;
  std::unique_ptr<StorageBuffer> sizeBuffer;
  Vec4 quadColor{1.0f, 0.5f, 0.5f, 1.0f};
};

// How far the squares turn in one update: one radian per bar of four beats of scene
// time, plus the bass gathered since the previous update.
float quadAngleIncrement(float step, float bassDelta, float beatsPerMinute);
