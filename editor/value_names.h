// Tracks whose values name things: the scene tracks name scenes (index 0 is Scene1), the
// transition track names transitions, the text track names the robot's texts. The panel
// picks such values from a list instead of dragging through the values in between, and
// the status line says what the frame shows in words.
#pragma once

#include <string>
#include <vector>

#include "core/demo_state.h"

struct NamedValue {
  float value = 0;
  std::string name;  // "Scene3 - bending circles"
};

// "Scene3" and "bending circles" for index 2; "Scene9" and "" past the eight.
std::string sceneLabel(int index);
std::string sceneTitle(int index);
// "Scene3 - bending circles".
std::string sceneName(int index);
// "plain", "slide", "fade"; "transition 5" for an index that has none.
std::string transitionName(int index);

// The values of a track that names things, in order; empty for a track of plain numbers.
std::vector<NamedValue> namedValues(const std::string& track, int sceneCount);
bool hasNamedValues(const std::string& track);
// The name of a key's value on such a track (the value as the demo reads it: truncated);
// "" on a track of plain numbers.
std::string valueName(const std::string& track, float value, int sceneCount);
// A short name for the dope sheet's marks: "Scene3", "fade", "text 4"; "" when none.
std::string shortValueName(const std::string& track, float value, int sceneCount);

// What a frame shows, in words: "Scene1 alone", "Scene6 fading to Scene1, mix 0.35".
std::string frameWords(const FrameChoice& frame, int sceneCount, int transitionCount);
