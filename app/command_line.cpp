/*
 * Turns the argument list into a CommandLine. Each flag is matched in turn, and its value is taken
 * from the next argument and checked by a strict parser that must consume the whole text. The
 * first bad argument ends parsing with a one-line message. Once every argument is read, the rules
 * between options are checked: the offline modes exclude each other and the live-only flags,
 * --from, --to and --at need their modes, and a capture size must be even.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Splits at the first 'x', and each side must fill its part exactly. So "640x360" passes, while
// "640x360x2", "x360", "+640x360" and "640 x360" fail, because from_chars takes no '+' or space
// and stops at the second 'x'. "-640x360" parses but fails width > 0. Both sides must lie in 1 to
// 16384.
bool parseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(begin, begin + x, width);
  auto [p2, e2] = std::from_chars(begin + x + 1, end, height);
  return e1 == std::errc() && p1 == begin + x && e2 == std::errc() && p2 == end && width > 0 && height > 0 &&
         width <= 16384 && height <= 16384;
}

// from_chars refuses leading spaces and '+', and p == end refuses trailing text. So "3" passes,
// while " 3", "3a" and "9" fail.
bool parseSceneNumber(const std::string& text, int& scene) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [p, e] = std::from_chars(begin, end, scene);
  return e == std::errc() && p == end && scene >= 1 && scene <= 8;
}

// from_chars for double also accepts forms such as "1e3", "inf" and "nan", so isfinite keeps out
// the last two. "-1" fails value >= 0, while "-0" gives -0.0, which compares equal to 0 and
// passes.
bool parseSeconds(const std::string& text, double& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [p, e] = std::from_chars(begin, end, value);
  return e == std::errc() && p == end && std::isfinite(value) && value >= 0;
}

// Reuses the seconds parser for a plain finite non-negative number and bounds it as a double
// before narrowing. "0.5" gives 0.5f, while "0.2" and "1.5" fail.
bool parseRenderScale(const std::string& text, float& scale) {
  double value = 0;
  if (!parseSeconds(text, value) || value < smallestRenderScale || value > largestRenderScale) return false;
  scale = static_cast<float>(value);
  return true;
}

// "3600" passes and "3600.5" fails, so every offline time stays within the bound that keeps
// stepping from frame 0 finite.
bool parseOfflineTime(const std::string& text, double& value) {
  return parseSeconds(text, value) && value <= maximumOfflineSeconds;
}

// " (0 to 3600 seconds)", the range of an offline time.
std::string offlineRange() {
  // %g prints at most six significant digits, so the whole text stays far below 48 bytes.
  char text[48];
  std::snprintf(text, sizeof text, " (0 to %g seconds)", maximumOfflineSeconds);
  return text;
}

// The message with the control characters of an argument written as escapes, so that
// it stays one line whatever was typed.
std::string printable(const std::string& text) {
  // A tab becomes \x09 and a newline becomes \n. Bytes from 0x80 up pass unchanged, so UTF-8 text
  // in an argument survives.
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      // Four characters (backslash, x, two hex digits) plus the terminator.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// The ranges it prints (1 to 8, 0.25 to 1, 0 to 3600 through --at) are the ones the parsers above
// check, so a change to either needs the other.
std::string usageText() {
  return "usage: vorlund [--window WxH | --fullscreen WxH] [--seconds S] [--stats] [--stats-every S]\n"
         "               [--screenshot T FILE.png] [--capture FILE [--from S] [--to S]]\n"
         "               [--scene K] [--bench [--at T]] [--print-tracks] [--gl-debug]\n"
         "               [--data DIR] [--edit] [--cut NAME] [--render-scale F]\n"
         "               [--help] [--version]\n"
         "With no arguments the demo starts with its start-up dialog.\n"
         "  --window WxH      skip the dialog; open a window of W x H pixels\n"
         "  --fullscreen WxH  skip the dialog; full screen at W x H\n"
         "  --seconds S       end by itself after S seconds\n"
         "  --stats           print loop and frame-time figures at exit\n"
         "  --stats-every S   print the clock's figures every S seconds (ticks, music, restarts)\n"
         "  --screenshot T FILE.png  render offline up to T seconds, write that frame, exit\n"
         "  --capture FILE    render one play-through offline to a video (H.264 and AAC through ffmpeg)\n"
         "  --from S, --to S  with --capture: only the span from S to T seconds\n"
         "  --scene K         show scene K (1 to 8) alone, with the plain transition\n"
         "  --bench           print milliseconds per frame for each scene and the whole frame\n"
         "  --at T            with --bench: time the frame at T seconds of the script (default 20), by stage\n"
         "  --print-tracks    print every embedded sync track's keys, name row value type\n"
         "  --gl-debug        report each GL error on stderr (GL: ...); exit status 1 if any\n"
         "  --data DIR        read tracks, shaders, drawings and music from DIR (laid out as data/)\n"
         "                    and reload a file when it changes\n"
         "  --edit            the live run in the editor: the picture, an inspector and a timeline\n"
         "  --cut NAME        the track set that plays: original (default) or extended\n"
         "  --render-scale F  draw at F (0.25 to 1) times the window's size and scale up to it\n"
         "  --help            show this text\n"
         "  --version         show the version\n";
}

// Options may come in any order, and a later flag of the same kind overwrites an earlier one. On
// failure, options holds what was parsed before the bad argument.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine result;
  CommandLine& o = result.options;
  // Only an empty list counts as interactive; any flag, even --stats alone, skips the dialog.
  o.interactive = arguments.empty();
  // Returns a copy of result with the error set, so each return fail(...) stops at the first
  // problem. The message goes through printable because it quotes what was typed.
  auto fail = [&](const std::string& message) {
    result.error = printable(message) + " (try --help)";
    return result;
  };
  std::string fromText, toText;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Takes the next argument as this flag's value by advancing i, so the loop skips it. At the
    // last argument it returns false without moving. The value is taken as given even when it
    // looks like a flag: "--capture --from" names the file --from.
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--window" || a == "--fullscreen") {
      // Both flags share one size, and the later of the two decides fullscreen.
      if (!value(v)) return fail(a + " needs a size WxH");
      if (!parseSize(v, o.width, o.height)) return fail("bad size for " + a + ": " + v);
      o.windowSize = true;
      o.fullscreen = (a == "--fullscreen");
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return fail("--seconds needs a number of seconds");
      if (!parseSeconds(v, s)) return fail("bad number of seconds: " + v);
      o.seconds = s;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--stats-every") {
      double s = 0;
      if (!value(v)) return fail("--stats-every needs a number of seconds");
      // A zero interval is refused here, while --seconds 0 is accepted.
      if (!parseSeconds(v, s) || s <= 0) return fail("bad number of seconds for --stats-every: " + v);
      o.statsEvery = s;
    } else if (a == "--screenshot") {
      double t = 0;
      if (!value(v)) return fail("--screenshot needs a time and a file");
      if (!parseOfflineTime(v, t)) return fail("bad screenshot time: " + v + offlineRange());
      // The file is read only after the time has parsed, so a bad time is reported as such. An
      // empty file name is refused.
      if (!value(v) || v.empty()) return fail("--screenshot needs a file after the time");
      o.screenshotTime = t;
      o.screenshotFile = v;
    } else if (a == "--capture") {
      if (!value(v) || v.empty()) return fail("--capture needs a file");
      o.captureFile = v;
    } else if (a == "--from" || a == "--to") {
      double s = 0;
      // fromText and toText keep the numbers as typed, so the --to error quotes the user's own
      // text, with "0" standing for an absent --from.
      if (!value(v)) return fail(a + " needs a number of seconds");
      if (!parseOfflineTime(v, s)) return fail("bad number of seconds for " + a + ": " + v + offlineRange());
      (a == "--from" ? o.captureFrom : o.captureTo) = s;
      (a == "--from" ? fromText : toText) = v;
    } else if (a == "--scene") {
      int scene = 0;
      if (!value(v)) return fail("--scene needs a scene number from 1 to 8");
      if (!parseSceneNumber(v, scene)) return fail("bad scene number for --scene: " + v + " (1 to 8)");
      o.scene = scene;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a == "--at") {
      double t = 0;
      if (!value(v)) return fail("--at needs a number of seconds");
      if (!parseOfflineTime(v, t)) return fail("bad number of seconds for --at: " + v + offlineRange());
      o.benchAt = t;
    } else if (a == "--print-tracks") {
      o.printTracks = true;
    } else if (a == "--gl-debug") {
      o.glDebug = true;
    } else if (a == "--data") {
      if (!value(v) || v.empty()) return fail("--data needs a folder");
      o.dataFolder = v;
    } else if (a == "--edit") {
      o.edit = true;
    } else if (a == "--cut") {
      if (!value(v)) return fail("--cut needs a name: original or extended");
      const auto cut = trackCutNamed(v);
      // An empty optional means the name matched no track cut.
      if (!cut) return fail("bad cut for --cut: " + v + " (original or extended)");
      o.cut = *cut;
    } else if (a == "--render-scale") {
      if (!value(v)) return fail("--render-scale needs a factor from 0.25 to 1");
      if (!parseRenderScale(v, o.renderScale)) return fail("bad factor for --render-scale: " + v + " (0.25 to 1)");
    } else {
      // Any other argument is refused, including a stray value and any single-dash form except -h.
      return fail("unknown argument: " + a);
    }
  }
  const bool capture = !o.captureFile.empty();
  // Counts the offline modes given: --capture a.mp4 --bench gives 2 and fails.
  if (int(o.screenshotTime.has_value()) + int(o.bench) + int(capture) > 1) {
    return fail("--screenshot, --capture and --bench cannot be combined");
  }
  if (o.edit && (o.bench || capture)) return fail("--edit cannot be combined with --bench or --capture");
  const bool offline = o.screenshotTime || o.bench || capture;
  if (o.fullscreen && offline) return fail("--fullscreen cannot be combined with offline runs");
  // Offline runs end by themselves and print their own results.
  for (const auto& [given, name] : {std::pair{o.seconds.has_value(), "--seconds"}, std::pair{o.stats, "--stats"},
                                    std::pair{o.statsEvery.has_value(), "--stats-every"}}) {
    if (given && offline) {
      return fail(std::string(name) + " applies only to the live run, not to --screenshot, --capture or --bench");
    }
  }
  if ((o.captureFrom || o.captureTo) && !capture) return fail("--from and --to need --capture");
  if (o.benchAt && !o.bench) return fail("--at needs --bench");
  // Without --from the start is 0, so --to 0 fails. --from 5 --to 5 gives an empty span and fails
  // too.
  if (o.captureTo && *o.captureTo <= o.captureFrom.value_or(0.0)) {
    return fail("--to must come after --from: " + (fromText.empty() ? "0" : fromText) + " to " + toText);
  }
  // The encoder's 4:2:0 chroma covers pixels in pairs.
  if (capture && o.windowSize && (o.width % 2 != 0 || o.height % 2 != 0)) {
    // Only a size given with --window is checked here; without one the size is not checked at this
    // point.
    return fail("--capture needs an even width and height: " + std::to_string(o.width) + "x" +
                std::to_string(o.height));
  }
  return result;
}
