#include "fx/overlay1.h"

#include <cmath>
#include <string>

#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "gfx/plain_path.h"

namespace {

// The scale factors are single-precision constants; 0.95000005 is the float one step
// above 0.95, which keeps the texts a hair larger than the jaw factor.
constexpr float jawFactor = 0.95f;
constexpr float bubbleFactor = 1.45f;
constexpr float textFactor = 0.95000005f;

// The size that gives `other` the robot's pixel scale, times `factor`.
float scaledLike(const SmartDrawing& robot, float factor, float otherWidth) {
  return robot.size.x * factor * (otherWidth / robot.width) * (robot.width / robot.height);
}

void settle(SmartDrawing& d, float size, float randomSize, Vec4 color, float lineWidth) {
  d.size = {size, size};
  d.randomSize = randomSize;
  d.color = color;
  d.lineWidth = lineWidth;
}

}  // namespace

Overlay1::Overlay1() {
  robotAlphaTrack_ = registerTrack("overlay_RobotAlpha");
  bubbleAlphaTrack_ = registerTrack("overlay_BubbleAlpha");
  tvAlphaTrack_ = registerTrack("overlay_TVAlpha");
  jawHeightTrack_ = registerTrack("overlay_JawHeight");
  textTrack_ = registerTrack("overlay_Text");
  const Vec4 pink{1.0f, 0.6f, 1.0f, 1.0f};
  const Vec4 paper{1.0f, 0.9f, 1.0f, 0.92f};

  robot.load("Data\\gfx\\smart\\overlay\\rob.smart");
  settle(robot, 1.0f, 0.001f, pink, 0.6f);
  robot.setCenter(1.03f / robot.size.x, -0.5f / robot.size.x);

  jaw.load("Data\\gfx\\smart\\overlay\\jaw.smart");
  const float jawSize = scaledLike(robot, jawFactor, jaw.width);
  jaw.size = {jawSize, jawSize};
  jawX = 1.2f / jaw.size.x;
  jawY = -0.47f / jaw.size.x;
  settle(jaw, jawSize, 0.001f, pink, 0.6f);

  bubble.load("Data\\gfx\\smart\\overlay\\bubble.smart");
  settle(bubble, scaledLike(robot, bubbleFactor, bubble.width), 0.002f, paper, 0.6f);
  bubble.setCenter(0.73f / bubble.size.x, 0.43f / bubble.size.x);

  tv.load("Data\\gfx\\smart\\overlay\\tv.smart");
  settle(tv, 2.6f, 0.0025f, {0.7f, 0.8f, 0.4f, 0.95f}, 0.8f);

  for (int k = 1; k <= 10; ++k) {
    SmartDrawing& text = texts[static_cast<size_t>(k - 1)];
    text.load("Data\\gfx\\smart\\overlay\\text" + std::to_string(k) + ".smart");
    settle(text, scaledLike(robot, textFactor, bubble.width), 0.002f, paper, 1.6f);
    text.setCenter(0.73f / text.size.x, 0.53f / text.size.x);
  }

  program = buildProgram("smart.frag", "smart.vert");
  program->bind();
  program->registerUniform(&currentSize, "size");
  program->registerUniform(&currentColor, "objectColor");
  program->registerUniform(&demo.resolution, "iResolution");
  program->unbind();
}

int Overlay1::textIndexForTrackValue(float value) {
  if (!(value >= 1.0f && value < 11.0f)) return -1;
  return static_cast<int>(value) - 1;
}

void Overlay1::update() {
  robot.update();
  bubble.update();
  jaw.update();
  tv.update();
  for (SmartDrawing& text : texts) text.update();

  robot.color.w = trackValueNow(robotAlphaTrack_);
  jaw.color.w = trackValueNow(robotAlphaTrack_);
  bubble.color.w = trackValueNow(bubbleAlphaTrack_);
  tv.color.w = trackValueNow(tvAlphaTrack_);
  // Texts are drawn in the television's colour at full alpha; only the text track hides them.
  for (SmartDrawing& text : texts) text.color = {tv.color.x, tv.color.y, tv.color.z, 1.0f};

  jawHeight = trackValueNow(jawHeightTrack_);
  jaw.setCenter(jawX, jawY + jawTravel * jawHeight);
}

void Overlay1::keepState(StateArchive& archive) {
  for (SmartDrawing* figure : {&robot, &jaw, &bubble, &tv}) figure->keepState(archive);
  for (SmartDrawing& text : texts) text.keepState(archive);
  archive.value(jawHeight);
}

void Overlay1::drawFigure(SmartDrawing& figure) {
  // At alpha 0 the built-in shader writes the figure's alpha, 0, so every stroke blends to
  // exactly what the target holds: skip the drawing. An edited shader may write any alpha.
  if (figure.color.w == 0.0f && !plainPath() && program->runsBuiltInText()) return;
  currentSize = figure.size;
  currentColor = figure.color;
  program->bind();
  figure.render();
  program->unbind();
}

void Overlay1::render() {
  drawFigure(tv);
  drawFigure(robot);
  drawFigure(jaw);
  drawFigure(bubble);
  const int text = textIndexForTrackValue(trackValueNow(textTrack_));
  if (text >= 0) drawFigure(texts[static_cast<size_t>(text)]);
}
