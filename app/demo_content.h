// Owns everything the loop draws: the scenes, the transitions and the overlay, built in
// the order the sync tracks and the random numbers expect, and torn down in reverse.
#pragma once

#include <memory>
#include <vector>

#include "app/registries.h"

class TransitionBase;

class DemoContent {
 public:
  DemoContent();
  ~DemoContent();
  DemoContent(const DemoContent&) = delete;
  DemoContent& operator=(const DemoContent&) = delete;

  Registries registries;

 private:
  std::vector<std::unique_ptr<IScene>> scenes_;
  std::vector<std::unique_ptr<TransitionBase>> transitions_;
  std::vector<std::unique_ptr<IScene>> overlays_;
};
