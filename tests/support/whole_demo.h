// The whole demo on the test's window, built as the program builds it: the offline music,
// the tracks of the original cut, the frame's targets and every scene, transition and the
// overlay, with the random generator at its first state. Torn down in reverse order.
#pragma once

#include <memory>

#include "engine/registries.h"

class DemoContent;

class WholeDemo {
 public:
  WholeDemo();
  ~WholeDemo();
  WholeDemo(const WholeDemo&) = delete;
  WholeDemo& operator=(const WholeDemo&) = delete;

  Registries& registries();

 private:
  std::unique_ptr<DemoContent> content_;
};
