/*
 * Each transition builds a full-screen program on straight.vert whose uniforms are the resolution,
 * mixValue and, for the slide, its direction; the slide and fade copy the frame's transition mix
 * into mixValue on update. Render draws one quad into the transition's own target, reading the
 * primary scene texture on unit 0 and, when given, the secondary target's texture on unit 1.
 */
#include "fx/transitions.h"

#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "gfx/mesh.h"

TransitionBase::TransitionBase() : target(std::make_unique<RenderTarget>()) {
  mixValue = 0;
  target->create(static_cast<int>(demo.resolution.x), static_cast<int>(demo.resolution.y));
}

void TransitionBase::setUpProgram(const std::string& fragmentFile, const Vec2* direction) {
  program = ::buildProgram(fragmentFile, "straight.vert");
  program->bind();
  program->registerUniform(&demo.resolution, "iResolution");
  program->registerUniform(&mixValue, "mixValue");
  if (direction != nullptr) program->registerUniform(direction, "dir");
  program->unbind();
}

void TransitionBase::render(RenderTarget* secondary) {
  target->bind();
  GLTexture& primary = *sceneTargets[0].texture;
  primary.bind(0);
  if (secondary != nullptr) secondary->texture->bind(1);
  program->bind();
  drawFullScreenQuad();
  program->unbind();
  primary.unbind();
  if (secondary != nullptr) secondary->texture->unbind();
  target->unbind();
}

// The dummy registers no direction, and its empty update leaves mixValue at zero.
DummyTransition::DummyTransition() { setUpProgram("dummy_transition.frag", nullptr); }

SlideTransition::SlideTransition() {
  setUpProgram("slide_transition.frag", &dir);
  dir = {-1.0f, 0.0f};
}

void SlideTransition::update() { mixValue = demo.frame.transitionMix; }

FadeTransition::FadeTransition() { setUpProgram("fade_transition.frag", nullptr); }

void FadeTransition::update() { mixValue = demo.frame.transitionMix; }
