#include "fx/transitions.h"

#include "app/demo_state.h"
#include "app/frame_composition.h"
#include "gfx/mesh.h"

TransitionBase::TransitionBase() : target(std::make_unique<RenderTarget>()) {
  mixValue = 0;
  target->create(static_cast<int>(resolution.x), static_cast<int>(resolution.y));
}

void TransitionBase::buildProgram(const std::string& fragmentFile, const Vec2* direction) {
  program = std::make_unique<ShaderProgram>();
  {
    ShaderStage fragment(GL_FRAGMENT_SHADER, fragmentFile);
    ShaderStage vertex(GL_VERTEX_SHADER, "straight.vert");
    program->addShader(fragment);
    program->addShader(vertex);
  }
  program->link();
  program->bind();
  program->registerUniform(3, 2, &resolution, "iResolution");
  program->registerUniform(1, 1, &mixValue, "mixValue");
  if (direction != nullptr) program->registerUniform(3, 2, direction, "dir");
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

DummyTransition::DummyTransition() { buildProgram("dummy_transition.frag", nullptr); }

SlideTransition::SlideTransition() {
  buildProgram("slide_transition.frag", &dir);
  dir = {-1.0f, 0.0f};
}

void SlideTransition::update() { mixValue = transitionMix; }

FadeTransition::FadeTransition() { buildProgram("fade_transition.frag", nullptr); }

void FadeTransition::update() { mixValue = transitionMix; }
