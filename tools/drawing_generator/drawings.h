// The demo's drawings, each made by its own function, deterministic from fixed seeds.
#pragma once

#include <string>
#include <vector>

#include "smart/smart_writer.h"

struct GeneratedDrawing {
  std::string path;  // under data/drawings
  std::string what;  // one line for the listing
  int width = 0, height = 0;
  std::vector<PixelPart> parts;
};

GeneratedDrawing makeLogo();
GeneratedDrawing makeIntroAnimation();
GeneratedDrawing makeRobot();
GeneratedDrawing makeJaw();
GeneratedDrawing makeBubble();
GeneratedDrawing makeTelevision();
std::vector<GeneratedDrawing> makeSpeechTexts();
