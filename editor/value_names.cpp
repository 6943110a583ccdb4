/*
 * Turns values of the scene, transition and text tracks into the names that the panel lists and
 * the status line shows, from fixed title tables and the speech texts. Every lookup first
 * truncates the key's value toward zero, and then each track has its own fallback. The primary
 * scene is clamped into the scenes there are, the secondary scene falls to "none", the text track
 * falls to "no text", and a transition index with no entry gets a numbered name.
 */
#include "editor/value_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "editor/speech_lines.h"

namespace {

constexpr std::array<const char*, 8> sceneTitles = {
    "rotating squares", "logo, stars and particles", "bending circles", "pendulums",
    "wobbling logo",    "intro animation",           "points and highlight", "moving quads",
};

constexpr std::array<const char*, 3> transitionNames = {"plain", "slide", "fade"};

// The demo truncates these tracks' values toward zero.
int indexOf(float value) { return static_cast<int>(std::trunc(value)); }

std::string mixWords(float mix) {
  char text[32];
  // Two decimals, so a mix of 0.346 reads ", mix 0.35".
  std::snprintf(text, sizeof text, ", mix %.2f", static_cast<double>(mix));
  return text;
}

}  // namespace

// Labels count from one while indices count from zero.
std::string sceneLabel(int index) { return "Scene" + std::to_string(index + 1); }

std::string sceneTitle(int index) {
  // Below zero or past the table, the title is empty, and sceneName then shows the label alone:
  // "Scene9".
  if (index < 0 || index >= static_cast<int>(sceneTitles.size())) return "";
  return sceneTitles[static_cast<std::size_t>(index)];
}

std::string sceneName(int index) {
  const std::string title = sceneTitle(index);
  return title.empty() ? sceneLabel(index) : sceneLabel(index) + " - " + title;
}

std::string transitionName(int index) {
  if (index < 0 || index >= static_cast<int>(transitionNames.size())) return "transition " + std::to_string(index);
  return transitionNames[static_cast<std::size_t>(index)];
}

bool hasNamedValues(const std::string& track) {
  return track == "primaryScene" || track == "secondaryScene" || track == "currentTransition" ||
         track == "overlay_Text";
}

std::vector<NamedValue> namedValues(const std::string& track, int sceneCount) {
  std::vector<NamedValue> values;
  if (track == "primaryScene" || track == "secondaryScene") {
    // Only the secondary scene can be absent. Its -1 comes first so that the list stays in value
    // order.
    if (track == "secondaryScene") values.push_back({-1, "none"});
    for (int scene = 0; scene < sceneCount; ++scene) values.push_back({static_cast<float>(scene), sceneName(scene)});
  } else if (track == "currentTransition") {
    for (int t = 0; t < static_cast<int>(transitionNames.size()); ++t) {
      std::string name = transitionName(t);
      // Index 0 is the case that frameWords also describes as the primary scene alone.
      if (t == 0) name += " (the primary scene alone)";
      values.push_back({static_cast<float>(t), name});
    }
  } else if (track == "overlay_Text") {
    values.push_back({0, "no text"});
    // Texts are numbered from 1 to speechTextCount, and 0 stands for no text.
    for (int text = 1; text <= speechTextCount; ++text) {
      values.push_back({static_cast<float>(text), std::to_string(text) + ": " + speechText(text)});
    }
  }
  return values;
}

std::string valueName(const std::string& track, float value, int sceneCount) {
  if (!hasNamedValues(track)) return "";
  const int index = indexOf(value);
  // With 8 scenes, 7.9 names Scene8, 12 also names Scene8, and -3 names Scene1. With no scenes at
  // all, the bound stays 0 and Scene1 is named.
  if (track == "primaryScene") return sceneName(std::clamp(index, 0, std::max(sceneCount - 1, 0)));
  // Any index outside 0 to sceneCount - 1 reads as "none", not only -1.
  if (track == "secondaryScene") return index < -1 || index >= sceneCount || index == -1 ? "none" : sceneName(index);
  if (track == "currentTransition") return transitionName(index);
  // The overlay shows text k for values from k up to k + 1 (1 to 10), and none otherwise.
  if (!(value >= 1.0f && value < speechTextCount + 1.0f)) return "no text";
  // A value of 4.7 passes the range check above and truncates to 4, giving "4: " followed by text
  // 4.
  return std::to_string(index) + ": " + speechText(index);
}

std::string shortValueName(const std::string& track, float value, int sceneCount) {
  if (!hasNamedValues(track)) return "";
  const int index = indexOf(value);
  if (track == "primaryScene") return sceneLabel(std::clamp(index, 0, std::max(sceneCount - 1, 0)));
  // The same rule as the long name, but with labels only, so the dope sheet's marks stay short.
  if (track == "secondaryScene") return index < 0 || index >= sceneCount ? "none" : sceneLabel(index);
  if (track == "currentTransition") return transitionName(index);
  if (!(value >= 1.0f && value < speechTextCount + 1.0f)) return "no text";
  return "text " + std::to_string(index);
}

std::string frameWords(const FrameChoice& frame, int sceneCount, int transitionCount) {
  // The primary index is not range-checked here; past the titles, sceneName falls back to the
  // label.
  const std::string primary = sceneName(frame.primaryIndex);
  // The frame falls back to the plain transition for an index it does not have.
  const int transition = frame.transitionIndex >= 0 && frame.transitionIndex < transitionCount ? frame.transitionIndex : 0;
  // Transition 0 draws the primary scene only, so the secondary scene and the mix are left out.
  if (transition == 0) return primary + " alone";
  const bool second = frame.secondaryIndex >= 0 && frame.secondaryIndex < sceneCount;
  // With no second scene its target keeps the last picture drawn into it.
  const std::string secondary = second ? sceneName(frame.secondaryIndex) : "the last picture of a second scene";
  // The wording is chosen by name: a slide puts the secondary scene first, and a fade puts the
  // primary first.
  if (transitionName(transition) == "slide") {
    return secondary + " sliding off " + primary + mixWords(frame.transitionMix);
  }
  if (transitionName(transition) == "fade") {
    return primary + " fading to " + secondary + mixWords(frame.transitionMix);
  }
  // An index within transitionCount but past the named transitions gets the generic wording, such
  // as "through transition 3".
  return primary + " and " + secondary + " through " + transitionName(transition) + mixWords(frame.transitionMix);
}
