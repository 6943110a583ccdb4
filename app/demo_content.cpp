/*
 * Builds the eight scenes, three transitions and one overlay, keeps each in an owning container
 * and gives the registries plain pointers to them. The destructor empties the registries before it
 * frees anything, so no pointer there outlives its object, then frees the overlay, the transitions
 * and the scenes from last to first.
 */
#include "app/demo_content.h"

#include "core/demo_state.h"
#include "fx/overlay1.h"
#include "fx/transitions.h"
#include "scenes/scene1.h"
#include "scenes/scene2.h"
#include "scenes/scene3.h"
#include "scenes/scene4.h"
#include "scenes/scene5.h"
#include "scenes/scene6.h"
#include "scenes/scene7.h"
#include "scenes/scene8.h"

DemoContent::DemoContent(const MainTracks& mainTracks) {
  registries.mainTracks = mainTracks;
  // Built in index order: the scenes draw from the one random generator in this order.
  scenes_[0] = std::make_unique<Scene1>();
  scenes_[1] = std::make_unique<Scene2>();
  scenes_[2] = std::make_unique<Scene3>();
  scenes_[3] = std::make_unique<Scene4>();
  scenes_[4] = std::make_unique<Scene5>();
  scenes_[5] = std::make_unique<Scene6>();
  scenes_[6] = std::make_unique<Scene7>();
  scenes_[7] = std::make_unique<Scene8>();
  // These pointers stay valid only while scenes_ owns the scenes, that is, until the destructor.
  for (auto& scene : scenes_) registries.scenes.push_back(scene.get());

  transitions_.push_back(std::make_unique<DummyTransition>());
  transitions_.push_back(std::make_unique<SlideTransition>());
  transitions_.push_back(std::make_unique<FadeTransition>());
  for (auto& transition : transitions_) registries.transitions.push_back(transition.get());

  overlays_.push_back(std::make_unique<Overlay1>());
  registries.overlays.push_back(overlays_.back().get());
  // The one overlay pushed above is the one at index 0.
  demo.frame.overlayIndex = 0;
}

DemoContent::~DemoContent() {
  registries = Registries();
  overlays_.clear();
  transitions_.clear();
  // Scene8 is freed first and Scene1 last, the reverse of their construction.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) it->reset();
}
