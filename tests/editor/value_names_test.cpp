// Values by name: the scene, transition and text tracks, and the status line's words.
#include "editor/value_names.h"

#include <gtest/gtest.h>

TEST(ValueNames, NameScenesTransitionsAndTexts) {
  // Each case checks both the long and the short name for one value of one track, with 8 passed as
  // the last argument.
  struct Case {
    const char* track;
    float value;
    const char* name;
    const char* shortName;
  };
  // primaryScene 0.9 names Scene1, and 12 names Scene8, the last of eight. secondaryScene gives
  // none both for -1 and for 9, which is past its range. overlay_Text 10.5 is text 10, and 11 is
  // past the last text. A track without names, such as s3_bend, gives empty strings.
  const Case cases[] = {
      {"primaryScene", 2, "Scene3 - bending circles", "Scene3"},
      {"primaryScene", 0.9f, "Scene1 - rotating squares", "Scene1"},
      {"primaryScene", 12, "Scene8 - moving quads", "Scene8"},
      {"secondaryScene", -1, "none", "none"},
      {"secondaryScene", 5, "Scene6 - intro animation", "Scene6"},
      {"secondaryScene", 9, "none", "none"},
      {"currentTransition", 0, "plain", "plain"},
      {"currentTransition", 2, "fade", "fade"},
      {"overlay_Text", 0, "no text", "no text"},
      {"overlay_Text", 1, "1: HELLO PARTY PEOPLE!", "text 1"},
      {"overlay_Text", 10.5f, "10: THANKS FOR WATCHING! BYE BYE!", "text 10"},
      {"overlay_Text", 11, "no text", "no text"},
      {"s3_bend", 1, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valueName(c.track, c.value, 8), c.name) << c.track << " " << c.value;
    EXPECT_EQ(shortValueName(c.track, c.value, 8), c.shortName) << c.track << " " << c.value;
  }
}

TEST(ValueNames, ListTheChoicesInOrder) {
  // With 8 passed, primaryScene lists 8 scenes starting from value 0. secondaryScene lists 9
  // because it starts with -1. overlay_Text lists 11: the no-text value 0 and then texts 1 to 10.
  // TimeSpeed lists none.
  const std::vector<NamedValue> scenes = namedValues("primaryScene", 8);
  ASSERT_EQ(scenes.size(), 8u);
  EXPECT_EQ(scenes[2].value, 2);
  EXPECT_EQ(scenes[2].name, "Scene3 - bending circles");
  const std::vector<NamedValue> secondary = namedValues("secondaryScene", 8);
  ASSERT_EQ(secondary.size(), 9u);
  EXPECT_EQ(secondary[0].value, -1);
  EXPECT_EQ(namedValues("currentTransition", 8).size(), 3u);
  const std::vector<NamedValue> texts = namedValues("overlay_Text", 8);
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[4].name, "4: ALL DRAWN WITH ONE SHAKY PEN!");
  EXPECT_TRUE(namedValues("TimeSpeed", 8).empty());
}

TEST(FrameWords, SayWhatTheFrameShows) {
  struct Case {
    FrameChoice frame;
    const char* words;
  };
  // The first field names the scene that leads, the second the scene it goes to, the third the
  // transition and the fifth the mix, which is printed with two decimals. The plain transition
  // shows the first scene alone. A second scene of -1 under a fade reads as the last picture of a
  // second scene. Transition 7, beyond the 3 passed, falls back to plain.
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, "Scene1 - rotating squares alone"},
      {{5, -1, 0, 0, 0}, "Scene6 - intro animation alone"},
      {{5, 0, 2, 0, 0.35f}, "Scene6 - intro animation fading to Scene1 - rotating squares, mix 0.35"},
      {{0, 2, 1, 0, 0.5f}, "Scene3 - bending circles sliding off Scene1 - rotating squares, mix 0.50"},
      {{0, -1, 2, 0, 1}, "Scene1 - rotating squares fading to the last picture of a second scene, mix 1.00"},
      {{0, 3, 7, 0, 1}, "Scene1 - rotating squares alone"},  // no such transition: the plain one
  };
  for (const Case& c : cases) EXPECT_EQ(frameWords(c.frame, 8, 3), c.words);
}
