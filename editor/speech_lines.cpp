/*
 * Holds the robot's speech texts, three lettered lines each, and returns them by 1-based number,
 * either line by line or joined into one string.
 */
#include "editor/speech_lines.h"

namespace {

constexpr std::array<std::array<std::string_view, 3>, speechTextCount> lines = {{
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

// Its three views are empty, so a number out of range gives no lines and an empty text.
constexpr std::array<std::string_view, 3> none{};

}  // namespace

const std::array<std::string_view, 3>& speechLines(int number) {
  // Number 1 is the table's first entry.
  if (number < 1 || number > speechTextCount) return none;
  return lines[static_cast<std::size_t>(number - 1)];
}

std::string speechText(int number) {
  std::string text;
  for (std::string_view line : speechLines(number)) {
    // Empty lines are skipped, so no stray spaces appear and an unknown number gives "".
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}
