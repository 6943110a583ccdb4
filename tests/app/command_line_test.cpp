/*
 * Checks how parseCommandLine turns arguments into options, their defaults, and which combinations
 * it refuses. Every refusal must name the offending argument on a single line. A last test reads
 * the man page from the source tree and requires it to describe each long option that usageText
 * names.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

// With no arguments there is no error, the run is interactive, and windowSize stays unset.
TEST(CommandLine, NoArgumentsIsTheInteractiveRun) {
  const auto parsed = parseCommandLine({});
  EXPECT_TRUE(parsed.error.empty());
  EXPECT_TRUE(parsed.options.interactive);
  EXPECT_FALSE(parsed.options.windowSize);
}

// Once these options are given, the run is no longer interactive.
TEST(CommandLine, ParsesTheOptions) {
  const auto parsed = parseCommandLine({"--window", "320x240", "--seconds", "2.5", "--stats"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  const CommandLine& o = parsed.options;
  EXPECT_FALSE(o.interactive);
  EXPECT_TRUE(o.windowSize);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 240);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_TRUE(o.stats);

  EXPECT_FALSE(o.scene.has_value());
  // 1 and 8 are the outer scene numbers accepted; 0 and 9 are refused in the error cases below.
  for (int k : {1, 8}) {
    const auto scene = parseCommandLine({"--scene", std::to_string(k), "--screenshot", "2", "x.png"});
    ASSERT_TRUE(scene.error.empty()) << scene.error;
    EXPECT_EQ(scene.options.scene, k);
  }

  // 3600 seconds is the latest screenshot time accepted; 3600.5 and 1e300 are refused below.
  const auto longest = parseCommandLine({"--screenshot", "3600", "x.png", "--gl-debug"});
  ASSERT_TRUE(longest.error.empty()) << longest.error;
  EXPECT_DOUBLE_EQ(*longest.options.screenshotTime, 3600.0);
  EXPECT_TRUE(longest.options.glDebug);

  // --fullscreen takes a WIDTHxHEIGHT size too, filling the same width and height fields as
  // --window.
  const auto full = parseCommandLine({"--fullscreen", "1920x1080"});
  EXPECT_TRUE(full.options.fullscreen);
  EXPECT_EQ(full.options.width, 1920);
}

TEST(CommandLine, BenchAt) {
  // --bench alone leaves benchAt unset; --at given without --bench is an error.
  EXPECT_FALSE(parseCommandLine({"--bench"}).options.benchAt.has_value());
  const auto parsed = parseCommandLine({"--bench", "--at", "152.5"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_DOUBLE_EQ(*parsed.options.benchAt, 152.5);
}

TEST(CommandLine, CaptureSpan) {
  const auto parsed = parseCommandLine({"--capture", "out.mp4", "--from", "20", "--to", "30.5"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_EQ(parsed.options.captureFile, "out.mp4");
  EXPECT_DOUBLE_EQ(*parsed.options.captureFrom, 20.0);
  EXPECT_DOUBLE_EQ(*parsed.options.captureTo, 30.5);

  // A later --window overrides an earlier one, so a wrapper can give a default size.
  const auto sized = parseCommandLine({"--window", "640x360", "--capture", "v.mp4", "--window", "1280x720"});
  ASSERT_TRUE(sized.error.empty()) << sized.error;
  EXPECT_EQ(sized.options.width, 1280);
  // Without --from, captureFrom stays unset rather than taking a value.
  EXPECT_FALSE(sized.options.captureFrom);
}

TEST(CommandLine, EditorOptions) {
  // The folder name keeps its space; the cut name must match in lower case, since "Extended" is
  // refused below.
  const auto parsed = parseCommandLine({"--data", "my data", "--cut", "extended", "--edit"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_EQ(parsed.options.dataFolder, "my data");
  EXPECT_EQ(parsed.options.cut, TrackCut::Extended);
  EXPECT_TRUE(parsed.options.edit);

  const auto defaults = parseCommandLine({"--window", "64x48"});
  EXPECT_EQ(defaults.options.cut, TrackCut::Original);
  EXPECT_FALSE(defaults.options.edit);
  EXPECT_TRUE(defaults.options.dataFolder.empty());
  // The panel can be photographed.
  EXPECT_TRUE(parseCommandLine({"--edit", "--screenshot", "20", "x.png"}).error.empty());
}

TEST(CommandLine, RenderScaleFromAQuarterToTheWholeWindow) {
  // The accepted range is 0.25 to 1 inclusive. std::to_string gives "0.250000" and the like, and
  // all four values are exact in binary, so exact float equality holds after the round trip.
  EXPECT_EQ(parseCommandLine({"--window", "64x48"}).options.renderScale, 1.0f) << "the window's size by default";
  for (const float scale : {0.25f, 0.5f, 0.75f, 1.0f}) {
    const auto parsed = parseCommandLine({"--render-scale", std::to_string(scale), "--stats"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.renderScale, scale);
  }
  // Every run draws frames, the offline ones too.
  EXPECT_TRUE(parseCommandLine({"--render-scale", "0.5", "--screenshot", "2", "x.png"}).error.empty());
}

// Each case needs the error to contain `mentions`; the check at the end of the loop also bars any
// newline in it.
TEST(CommandLine, BadArgumentsNameTheArgument) {
  const struct {
    std::vector<std::string> args;
    std::string mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--window"}, "--window"},
      {{"--window", "320"}, "320"},
      {{"--window", "0x240"}, "0x240"},
      {{"--window", "320x240x3"}, "320x240x3"},
      {{"--window", "-320x240"}, "-320x240"},
      {{"--fullscreen", "abc"}, "abc"},
      {{"--seconds", "soon"}, "soon"},
      {{"--seconds", "-1"}, "-1"},
      {{"--seconds"}, "--seconds"},
      {{"--capture"}, "--capture"},
      {{"--capture", "v.mp4", "--from", "-1"}, "-1"},
      {{"--capture", "v.mp4", "--from", "soon"}, "soon"},
      {{"--capture", "v.mp4", "--to"}, "--to"},
      {{"--capture", "v.mp4", "--from", "5", "--to", "5"}, "5 to 5"},
      {{"--capture", "v.mp4", "--from", "5", "--to", "2"}, "5 to 2"},
      {{"--capture", "v.mp4", "--to", "0"}, "0 to 0"},
      {{"--from", "1"}, "--capture"},
      {{"--capture", "v.mp4", "--window", "161x90"}, "161x90"},
      {{"--capture", "v.mp4", "--bench"}, "--bench"},
      {{"--capture", "v.mp4", "--fullscreen", "640x360"}, "--fullscreen"},
      {{"--scene"}, "--scene"},
      {{"--scene", "0"}, "0"},
      {{"--scene", "9"}, "9"},
      {{"--scene", "-1"}, "-1"},
      {{"--scene", "2.5"}, "2.5"},
      {{"--scene", "two"}, "two"},
      {{"--scene", ""}, "--scene"},
      {{"--at", "20"}, "--at needs --bench"},
      {{"--bench", "--at"}, "--at"},
      {{"--bench", "--at", "soon"}, "soon"},
      {{"--bench", "--at", "-3"}, "-3"},
      {{"--bench", "--at", "1e300"}, "1e300 (0 to 3600 seconds)"},
      // Found by fuzzing: a control character in an argument broke the one line.
      {{"--w160x9\n--x"}, "--w160x9\\n--x"},
      {{"--bogus\x1b[2J"}, "--bogus\\x1b[2J"},
      // Offline runs step every frame up to their time: absurd times are refused at once.
      {{"--screenshot", "1e300", "x.png"}, "1e300 (0 to 3600 seconds)"},
      {{"--screenshot", "3600.5", "x.png"}, "3600.5"},
      {{"--capture", "v.mp4", "--from", "1e300"}, "--from: 1e300"},
      {{"--capture", "v.mp4", "--to", "1e17"}, "--to: 1e17"},
      // What only the live run understands is not silently ignored by the offline ones.
      {{"--screenshot", "2", "x.png", "--seconds", "3"}, "--seconds applies only to the live run"},
      {{"--capture", "v.mp4", "--seconds", "3"}, "--seconds"},
      {{"--bench", "--stats"}, "--stats applies only to the live run"},
      {{"--stats", "--capture", "v.mp4"}, "--stats"},
      {{"--bench", "--stats-every", "5"}, "--stats-every applies only to the live run"},
      {{"--stats-every", "0"}, "--stats-every: 0"},
      {{"--stats-every"}, "--stats-every"},
      {{"--data"}, "--data"},
      {{"--data", ""}, "--data"},
      {{"--cut"}, "--cut"},
      {{"--cut", "director"}, "director"},
      {{"--cut", "Extended"}, "Extended"},
      {{"--edit", "--bench"}, "--edit"},
      {{"--edit", "--capture", "v.mp4"}, "--edit"},
      {{"--render-scale"}, "--render-scale"},
      {{"--render-scale", "0.2"}, "0.2 (0.25 to 1)"},
      {{"--render-scale", "1.01"}, "1.01"},
      {{"--render-scale", "0"}, "--render-scale: 0"},
      {{"--render-scale", "half"}, "half"},
      {{"--render-scale", "nan"}, "nan"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseCommandLine(c.args);
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, TheManPageDescribesEveryOptionOfTheUsageText) {
  // VORLUND_SOURCE_DIR must be defined by the build for this test; the page is read whole.
  std::ifstream file(std::string(VORLUND_SOURCE_DIR) + "/packaging/vorlund.6");
  ASSERT_TRUE(file);
  std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Replaces roff's escaped hyphen "\-" with a plain "-", so option names match the usage text.
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  const auto begin = page.find(".SH OPTIONS");
  ASSERT_NE(begin, std::string::npos);
  // If no later .SH follows, find returns npos and substr takes the rest of the page.
  const std::string options = page.substr(begin, page.find(".SH", begin + 1) - begin);
  const std::string usage = usageText();
  // Matches each long option name in the usage text; one that appears twice is simply checked
  // twice.
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
    // The lookahead (?![a-z-]) stops "--stats" being satisfied by "--stats-every" alone.
    EXPECT_TRUE(std::regex_search(options, std::regex(it->str() + "(?![a-z-])")))
        << it->str() << " is missing from the OPTIONS of packaging/vorlund.6";
  }
}
