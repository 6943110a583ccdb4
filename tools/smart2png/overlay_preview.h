// The overlay composed as the demo places it: television, intro picture inside it, robot,
// jaw, speech bubble and one text, each at its size, centre and colour, in a window of a
// given size. Also reports where the figures land on each other's canvases.
#pragma once

#include <string>

struct OverlayPreviewOptions {
  std::string drawingsDir = "data/drawings";  // holds intro_animation.smart and overlay/
  int text = 1;                               // 1..10
  int introPart = 26;                         // -1 hides the intro picture
  float jawHeight = 0.0f;                     // 0 closed, 1 open; negative draws both
  std::string hide;                           // figures left out: "tv,robot,jaw,bubble"
  int windowWidth = 640;
  int windowHeight = 360;
};

// Writes the PNG and prints the placement figures; returns false (after a message) when a
// drawing cannot be read or the PNG not written.
bool writeOverlayPreview(const OverlayPreviewOptions& options, const std::string& outPath);
