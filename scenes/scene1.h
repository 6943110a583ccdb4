// Scene1: the purple square ring that flips in time with the music, drawn per pixel by
// "rotsquares.frag" over the full-screen quad.
#pragma once

#include <memory>

#include "engine/scene_interfaces.h"
#include "gfx/shader_program.h"

class Scene1 : public IScene {
 public:
  Scene1();
  void update() override;
  void render() override;

  float sceneTime = 0;
  std::unique_ptr<ShaderProgram> program;
};
