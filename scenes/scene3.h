// Scene3: fifteen nested yellow and blue rings drawn per pixel by "circlesmart.frag";
// their centres wobble, and while track "s3_bend" is 1 they stretch into ellipses whose
// foci move on every beat.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene_interfaces.h"
#include "engine/track_registry.h"
#include "gfx/shader_program.h"

class Scene3 : public IScene {
 public:
  Scene3();
  void update() override;
  void render() override;
  void keepState(StateArchive& archive) override {
    archive.value(sceneTime);
    archive.value(bend);
  }
  bool drawsSamePictureAgain() const override { return program->runsBuiltInText(); }

  float sceneTime = 0;
  std::unique_ptr<ShaderProgram> program;
  std::int32_t bend = 0;  // track "s3_bend", truncated; 0 until the first update

 private:
  TrackHandle bendTrack_;
};
