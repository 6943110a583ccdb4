// Scene1: the purple square ring that flips in time with the music, drawn per pixel by
// "rotsquares.frag" over the full-screen quad.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene_interfaces.h"
#include "gfx/shader_program.h"

class Scene1 : public IScene {
 public:
  // A rectangle of window pixels, [x0, x1) by [y0, y1), y from the bottom.
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // The pixels of a window of `width` x `height` where the ring can show at scene time
  // `time`: the projection of its outer box, grown by the shader's sure-miss margin and
  // by two pixels for the difference between this arithmetic and the shader's. Every
  // pixel outside is a miss, which the shader draws in the clear colour.
  static PixelBox ringPixels(float time, float width, float height);

  Scene1();
  void update() override;
  void render() override;
  // Both colours of the shader are opaque, and the quad covers the target.
  bool drawsEveryPixelOpaque() const override { return true; }

  float sceneTime = 0;
  // Rays that cannot reach the ring skip the march, and pixels outside ringPixels() are
  // left as cleared (the same picture); 0 on the plain path.
  std::int32_t skipSureMisses = 1;
  std::unique_ptr<ShaderProgram> program;
};
