// The robot's lines as the host of the show, one text per canvas, hand-lettered. Each
// canvas lands inside the speech bubble at the overlay's placement.
#include <algorithm>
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

// Texts are drawn in the television's colour, and the edge of its screen runs through the
// bubble's right part: a letter that met it would merge with it. Lines stay this many
// television canvas pixels clear of it (about 14 window pixels at 1280 x 720).
constexpr double screenClearance = 10;

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " / ") + line;
  return text;
}

}  // namespace

std::vector<GeneratedDrawing> makeSpeechTexts() {
  // A margin inside the canvas keeps the letters clear of the bubble's rounded corners;
  // on the right the screen's edge comes first. The block stays centred in the bubble.
  const double right = std::min(canvas::textW - 10.0, tvToText({tvScreen::x1 - screenClearance, 0}).x);
  const double left = canvas::textW - right;
  std::vector<GeneratedDrawing> out;
  for (size_t k = 0; k < speech.size(); ++k) {
    Rng rng(1000 + static_cast<std::uint32_t>(k));
    LetteringStyle style;
    style.capHeight = 34;
    const Paths ink = letterBlock(speech[k], left, 16, right, canvas::textH - 14, style, rng);
    GeneratedDrawing d;
    d.path = "overlay/text" + std::to_string(k + 1) + ".smart";
    d.what = "speech text " + std::to_string(k + 1) + ": " + joined(speech[k]);
    d.width = canvas::textW;
    d.height = canvas::textH;
    d.parts = {toPixelPart(ink, 3.0, d.width, d.height)};
    out.push_back(std::move(d));
  }
  return out;
}
