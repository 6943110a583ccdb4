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
  // `time`: the projection of its outer box, grown by the hit tolerance, by room for the
  // rounding of the march and for the shader's float time arithmetic (more the longer the
  // time, see ringMargin), and by two pixels. Every pixel outside is a miss, which the
  // built-in shader draws in the clear colour. Only for |time| <= ringPixelsTimeLimit.
  static PixelBox ringPixels(float time, float width, float height);
  // The box's growth in the ring's own units (its half width is 0.2) at scene time `time`.
  static double ringMargin(float time);
  // Beyond this scene time (about 36 hours) the shader's float time is too coarse for the
  // box's bound, and the scene shades every pixel. 2^17 s: the time steps by 1/64 s there.
  static constexpr float ringPixelsTimeLimit = 131072.0f;

  Scene1();
  void update() override;
  void render() override;
  void keepState(StateArchive& archive) override { archive.value(sceneTime); }
  // Both colours of the built-in shader are opaque, and the quad covers the target.
  bool drawsEveryPixelOpaque() const override { return program->runsBuiltInText(); }
  bool drawsSamePictureAgain() const override { return program->runsBuiltInText(); }

  float sceneTime = 0;
  // 1 when rays that cannot reach the ring skip the march, which render() sets for the
  // built-in shader off the plain path; 0 on the plain path and for an edited shader.
  std::int32_t skipSureMisses = 0;
  std::unique_ptr<ShaderProgram> program;
};
