// The robot's lines as the host of the show, one text per canvas, hand-lettered. Each
// canvas lands inside the speech bubble at the overlay's placement.
#include <array>

#include "tools/drawing_generator/drawings.h"
#include "tools/drawing_generator/overlay_fit.h"
#include "tools/drawing_generator/stroke_font.h"

namespace {

// In the order the show uses them: text 1 first.
const std::array<std::vector<std::string>, 10> speech = {{
    {"HELLO", "PARTY", "PEOPLE!"},
    {"I'M ROBO,", "YOUR HOST", "TONIGHT!"},
    {"WELCOME TO", "VORLUND'S", "NEW DEMO!"},
    {"ALL DRAWN", "WITH ONE", "SHAKY PEN!"},
    {"SQUARES?", "JUST CIRCLES", "WITH CORNERS"},
    {"FEEL THAT", "BASS? ME", "NEITHER."},
    {"GREETINGS", "TO PIXEL", "PILOTS!"},
    {"AND TO", "SINE CLUB &", "BYTE BAKERY"},
    {"MY JAW", "IS NOT", "GLUED ON!"},
    {"THANKS FOR", "WATCHING!", "BYE BYE!"},
}};

}  // namespace

std::vector<GeneratedDrawing> makeSpeechTexts() {
  std::vector<GeneratedDrawing> out;
  for (size_t k = 0; k < speech.size(); ++k) {
    Rng rng(1000 + static_cast<std::uint32_t>(k));
    LetteringStyle style;
    style.capHeight = 34;
    // A margin inside the canvas keeps the letters clear of the bubble's rounded corners.
    const Paths ink = letterBlock(speech[k], 10, 16, canvas::textW - 10, canvas::textH - 14, style, rng);
    GeneratedDrawing d;
    d.path = "overlay/text" + std::to_string(k + 1) + ".smart";
    d.what = "speech text " + std::to_string(k + 1) + ": " + speech[k][0] + " / " + speech[k][1] + " / " + speech[k][2];
    d.width = canvas::textW;
    d.height = canvas::textH;
    d.parts = {toPixelPart(ink, 3.0, d.width, d.height)};
    out.push_back(std::move(d));
  }
  return out;
}
