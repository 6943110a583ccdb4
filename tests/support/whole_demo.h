// The whole demo on the test's window, built as the program builds it: the offline music,
// the tracks of a cut (the original by default), the frame's targets and every scene, transition and the
// overlay, with the random generator at its first state. Torn down in reverse order.
#pragma once

#include <memory>

#include "assets/track_cuts.h"
#include "engine/registries.h"

class DemoContent;

class WholeDemo {
 public:
  explicit WholeDemo(TrackCut cut = TrackCut::Original);
  ~WholeDemo();
  WholeDemo(const WholeDemo&) = delete;
  WholeDemo& operator=(const WholeDemo&) = delete;

  Registries& registries();

 private:
  std::unique_ptr<DemoContent> content_;
};
