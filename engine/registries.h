// The registries of content, filled once at start-up and read-only afterwards. They hold
// non-owning pointers; the start-up code owns every object. With them go the main tracks
// that choose what they show, and the one start-up choice about it: a scene fixed for
// the whole run.
#pragma once

#include <vector>

#include "engine/main_tracks.h"
#include "engine/scene_interfaces.h"

struct Registries {
  MainTracks mainTracks;
  std::vector<IScene*> scenes;            // Scene1 .. Scene8, by index
  std::vector<IScene*> overlays;          // Overlay1
  std::vector<ITransition*> transitions;  // dummy, slide, fade
  int fixedScene = -1;  // index of the scene shown alone (--scene); -1: the main tracks choose
};
