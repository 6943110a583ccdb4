// Scene4: every point of the group logo is the bob of a pendulum hanging from one pivot
// at the top centre, with a rod as long as the distance to the point. Each swings at its
// own frequency, so the logo dissolves into a pendulum wave and partly re-forms. Bobs are
// red points that grow near their place in the logo; rods are faint red lines.
#pragma once

#include <cstdint>
#include <memory>

#include "core/vector_types.h"
#include "engine/scene_interfaces.h"
#include "engine/track_registry.h"
#include "gfx/shader_program.h"
#include "gfx/storage_buffer.h"
#include "scenes/logo_source.h"
#include "smart/smart_drawing.h"

class Scene4 : public IScene {
 public:
  explicit Scene4(const LogoLoader& loadLogo = loadGroupLogo);
  void update() override;
  void render() override;
  void keepState(StateArchive& archive) override;
  bool drawsSamePictureAgain() const override { return drawProgram->runsBuiltInText(); }

  // GPU record of one pendulum (std430).
  struct PendulumPoint {
    Vec2 origPos;          // place in the logo, scaled by the logo's size
    float origAngle;       // start deflection from the vertical, positive to the right
    float origPendLength;  // rod length at the start
    float pendLength;      // current distance from the pivot to the bob
    float w;               // angular frequency, radians per second
    Vec2 vel;              // units per second
  };
  // The pendulum whose bob starts at `point` (drawing units) scaled by `size`.
  static PendulumPoint pendulumFor(Vec2 point, Vec2 size, Vec2 pivot);

  float sceneTime = 0;
  float stepTime = 0;
  std::unique_ptr<ShaderProgram> pendulumProgram;
  std::unique_ptr<ShaderProgram> drawProgram;
  SmartDrawing logo;
  std::int32_t pointCount = 0;
  std::unique_ptr<StorageBuffer> points;     // binding 0
  std::unique_ptr<StorageBuffer> positions;  // binding 1: pivot, bob per pendulum; vertex array
  float lineWidth = 0.1f;
  Vec2 bindingPoint{0.0f, 0.99f};
  float variant = 0;
  float constraint = 0;
  Vec4 drawColor{0, 0, 0, 0};
  float offset = 0;

 private:
  // The pendulums from the logo's points (at set-up, and again when the logo's file changes).
  void takePendulums();

  TrackHandle variantTrack_;
  TrackHandle constraintTrack_;
  TrackHandle offsetTrack_;
};

static_assert(sizeof(Scene4::PendulumPoint) == 32);
