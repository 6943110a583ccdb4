// Owns everything the loop draws: the scenes, the transitions and the overlay, built in
// the order the sync tracks and the random numbers expect, and torn down in reverse.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/registries.h"

class TransitionBase;

class DemoContent {
 public:
  // `mainTracks` are registered already, so that every scene's tracks come after them.
  explicit DemoContent(const MainTracks& mainTracks);
  ~DemoContent();
  DemoContent(const DemoContent&) = delete;
  DemoContent& operator=(const DemoContent&) = delete;

  // Scene1 .. Scene8; the sync tracks select scenes by their index in this list.
  static constexpr int sceneCount = 8;

  Registries registries;

 private:
  std::array<std::unique_ptr<IScene>, sceneCount> scenes_;
  std::vector<std::unique_ptr<TransitionBase>> transitions_;
  std::vector<std::unique_ptr<IScene>> overlays_;
};
