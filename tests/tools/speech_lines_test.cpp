// The editor names the text track's values by the texts the drawings letter: its table
// must say what the drawing generator draws.
#include <gtest/gtest.h>

#include "editor/speech_lines.h"
#include "tools/drawing_generator/drawings.h"

TEST(SpeechLines, AreTheTextsTheDrawingsLetter) {
  const std::vector<GeneratedDrawing> texts = makeSpeechTexts();
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(speechTextCount));
  for (int number = 1; number <= speechTextCount; ++number) {
    std::string joined;
    for (std::string_view line : speechLines(number)) joined += (joined.empty() ? "" : " / ") + std::string(line);
    EXPECT_EQ(texts[static_cast<std::size_t>(number - 1)].what,
              "speech text " + std::to_string(number) + ": " + joined);
  }
}
