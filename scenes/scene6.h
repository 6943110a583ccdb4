// Scene6: the intro animation, a yellow shimmering flip-book whose part (frame) follows
// track "s6_animPart" as a fraction from the first part (0) to the last (1).
#pragma once

#include <memory>

#include "engine/scene_interfaces.h"
#include "engine/track_registry.h"
#include "gfx/shader_program.h"
#include "smart/smart_drawing.h"

class Scene6 : public IScene {
 public:
  Scene6();
  void update() override;
  void render() override;
  void keepState(StateArchive& archive) override {
    archive.value(sceneTime);
    animation.keepState(archive);
  }
  bool drawsSamePictureAgain() const override { return program->runsBuiltInText(); }

  // The part a track value selects: truncated toward zero, clamped to the parts.
  static int partForTrackValue(float fraction, int partCount);

  float sceneTime = 0;
  SmartDrawing animation;
  std::unique_ptr<ShaderProgram> program;

 private:
  TrackHandle animPartTrack_;
};
