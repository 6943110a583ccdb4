// The overlay: shimmering line figures over the mixed scenes. A television frames the
// picture, a robot in the lower right talks with a moving jaw, and a speech bubble shows
// one of ten texts. Tracks fade the figures, move the jaw and choose the text.
#pragma once

#include <array>
#include <memory>

#include "core/vector_types.h"
#include "engine/scene_interfaces.h"
#include "engine/track_registry.h"
#include "gfx/shader_program.h"
#include "smart/smart_drawing.h"

class Overlay1 : public IScene {
 public:
  Overlay1();
  void update() override;
  void render() override;
  void keepState(StateArchive& archive) override;

  // The text a track value selects: 1..10 after truncation, else none (-1). Index into texts.
  static int textIndexForTrackValue(float value);

  std::unique_ptr<ShaderProgram> program;
  SmartDrawing robot;
  SmartDrawing jaw;
  SmartDrawing bubble;
  SmartDrawing tv;
  std::array<SmartDrawing, 10> texts;
  float jawX = 0;
  float jawY = 0;
  float jawTravel = -0.07f;
  float jawHeight = 0;
  Vec2 currentSize{0, 0};
  Vec4 currentColor{0, 0, 0, 0};

 private:
  void drawFigure(SmartDrawing& figure);

  TrackHandle robotAlphaTrack_;
  TrackHandle bubbleAlphaTrack_;
  TrackHandle tvAlphaTrack_;
  TrackHandle jawHeightTrack_;
  TrackHandle textTrack_;
};
