// Scene1: the purple square ring that flips in time with the music, drawn per pixel by
// "rotsquares.frag" over the full-screen quad.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene_interfaces.h"
#include "gfx/shader_program.h"

class Scene1 : public IScene {
 public:
  Scene1();
  void update() override;
  void render() override;
  // Both colours of the shader are opaque, and the quad covers the target.
  bool drawsEveryPixelOpaque() const override { return true; }

  float sceneTime = 0;
  // Rays that cannot reach the ring skip the march (the same picture); 0 on the plain path.
  std::int32_t skipSureMisses = 1;
  std::unique_ptr<ShaderProgram> program;
};
