// The robot's ten speech texts as the drawings letter them, line by line, so that the
// text track can be read by its texts (value 1 is the first). A test holds the table to
// the drawing generator's.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int speechTextCount = 10;

// The lines of text `number` (1 to 10); empty lines for any other number.
const std::array<std::string_view, 3>& speechLines(int number);
// The lines joined by spaces: "HELLO PARTY PEOPLE!".
std::string speechText(int number);
