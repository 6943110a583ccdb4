// Scene5: the group logo's points as white dots that wobble in time with the music. The
// vertex shader pushes each dot by sine waves of one cycle per bar, phased by its place,
// so the logo ripples out from its centre lines; the dots never change after set-up.
#pragma once

#include <cstdint>
#include <memory>

#include "core/vector_types.h"
#include "engine/scene_interfaces.h"
#include "gfx/shader_program.h"
#include "gfx/storage_buffer.h"
#include "scenes/logo_source.h"
#include "smart/smart_drawing.h"

class Scene5 : public IScene {
 public:
  explicit Scene5(const LogoLoader& loadLogo = loadGroupLogo);
  void update() override;
  void render() override;
  void keepState(StateArchive& archive) override { archive.value(sceneTime); }
  bool drawsSamePictureAgain() const override { return program->runsBuiltInText(); }

  float sceneTime = 0;
  SmartDrawing logo;
  std::int32_t pointCount = 0;
  std::unique_ptr<StorageBuffer> positions;  // the dots, drawing units; vertex array
  Vec2 maxCoo{0, 0};                         // largest |x| and largest |y| among the dots
  std::unique_ptr<ShaderProgram> program;

 private:
  // The dots from the logo's points (at set-up, and again when the logo's file changes).
  void takeDots();
};
