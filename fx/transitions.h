// The transitions that mix the two scene pictures into one: the plain one (primary scene
// alone), the slide and the cross-fade. Each draws one full-screen pass into its own target.
#pragma once

#include <memory>
#include <string>

#include "core/vector_types.h"
#include "engine/scene_interfaces.h"
#include "gfx/render_target.h"
#include "gfx/shader_program.h"

class TransitionBase : public ITransition {
 public:
  // Mixes the primary scene target (unit 0) with `secondary` (unit 1, when given).
  void render(RenderTarget* secondary) override;
  RenderTarget& outputTarget() override { return *target; }
  void keepState(StateArchive& archive) override { archive.value(mixValue); }
  virtual ~TransitionBase() = default;

  std::unique_ptr<ShaderProgram> program;
  float mixValue = 0;
  std::unique_ptr<RenderTarget> target;

 protected:
  TransitionBase();
  // Builds the program from the fragment file and registers the common uniforms.
  void setUpProgram(const std::string& fragmentFile, const Vec2* direction);
};

class DummyTransition final : public TransitionBase {
 public:
  DummyTransition();
  void update() override {}
  bool showsPrimaryAlone() const override { return program->runsBuiltInText(); }
};

class SlideTransition final : public TransitionBase {
 public:
  SlideTransition();
  void update() override;
  Vec2 dir{0, 0};
};

class FadeTransition final : public TransitionBase {
 public:
  FadeTransition();
  void update() override;
};
