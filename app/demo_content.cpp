#include "app/demo_content.h"

#include "fx/transitions.h"
#include "scenes/scene1.h"

DemoContent::DemoContent() {
  scenes_.push_back(std::make_unique<Scene1>());
  for (auto& scene : scenes_) registries.scenes.push_back(scene.get());

  transitions_.push_back(std::make_unique<DummyTransition>());
  transitions_.push_back(std::make_unique<SlideTransition>());
  transitions_.push_back(std::make_unique<FadeTransition>());
  for (auto& transition : transitions_) registries.transitions.push_back(transition.get());
}

DemoContent::~DemoContent() {
  registries = Registries();
  overlays_.clear();
  transitions_.clear();
  scenes_.clear();
}
