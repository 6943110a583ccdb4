// A scene that draws nothing. Temporary: it holds the scene list's places of the scenes
// that are not built yet, so that every other scene keeps its index.
#pragma once

#include "app/scene_interfaces.h"

class EmptyScene : public IScene {
 public:
  void update() override {}
  void render() override {}
};
