// music_generator: composes, renders and encodes the demo's soundtrack, data/Musik.ogg.
//
//   build/tools/music_generator/music_generator data/Musik.ogg          write the file
//   build/tools/music_generator/music_generator --check data/Musik.ogg  measure a file
//   build/tools/music_generator/music_generator --solo lead,bass OUT.ogg
//       only the named instruments, at their own level without the limiter, to judge the mix
//
// Everything is synthesized here (no samples), from fixed seeds, and encoded with a fixed Ogg
// stream serial number, so two runs write byte-identical files. The piece is 93 beats per
// minute and exactly 1944 rows long; the player jumps from its end back to row 120, and the
// last sample flows into that one without a click.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "music_check.h"
#include "score.h"
#include "tools/tool_command_line.h"
#include "piece_renderer.h"
#include "timeline.h"
#include "vorbis_io.h"

namespace {

constexpr float kVorbisQuality = 0.45f;
constexpr int kStreamSerial = 0x564F524C;  // "VORL"
// Vorbis reconstruction overshoots transients by up to about 1 dB; this keeps the decoded
// peaks below -1 dBFS.
constexpr double kTargetPeakDb = -2.6;
constexpr double kLimiterDriveDb = 3.0;

std::string usageText() {
  std::string text =
      "usage: music_generator OUTPUT.ogg\n"
      "       music_generator --check FILE.ogg\n"
      "       music_generator --solo NAME[,NAME...] OUTPUT.ogg\n"
      "names:";
  for (const std::string& name : music::instrumentNames()) text += " " + name;
  return text + "\n";
}

int usage(const std::string& what = "") {
  if (!what.empty()) std::fprintf(stderr, "music_generator: %s\n", what.c_str());
  std::fputs(usageText().c_str(), stderr);
  return 2;
}

int generate(const std::string& path, const music::RenderSettings& settings) {
  music::PcmStereo pcm;
  const music::RenderReport report = music::renderPiece(pcm, settings);
  std::fprintf(stderr, "pass-to-pass difference after the seam: %.3g, master gain %.3f\n",
               report.wrapMismatch, report.gain);
  std::fprintf(stderr, "encoding %s...\n", path.c_str());
  if (!music::encodeVorbis(path, pcm.left, pcm.right, kVorbisQuality, kStreamSerial)) return 1;
  std::fprintf(stderr, "wrote %s: %zu samples, restart at sample %lld\n", path.c_str(),
               pcm.left.size(), static_cast<long long>(music::restartSample()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tool_command_line;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && asksForHelp(args[0])) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  music::RenderSettings settings;
  settings.targetPeakDb = kTargetPeakDb;
  settings.limiterDriveDb = kLimiterDriveDb;
  if (args.size() == 2 && args[0] == "--check") return music::checkMusic(args[1]);
  std::string output;
  if (args.size() == 3 && args[0] == "--solo") {
    std::istringstream names(args[1]);
    for (std::string name; std::getline(names, name, ',');) {
      const auto& known = music::instrumentNames();
      if (std::find(known.begin(), known.end(), name) == known.end()) return usage("no instrument named \"" + name + "\"");
      settings.instruments.names.push_back(name);
    }
    settings.rawLevel = true;
    output = args[2];
  } else if (args.size() == 1 && !isOption(args[0])) {
    output = args[0];
  } else {
    for (const std::string& a : args) {
      if (isOption(a) && a != "--check" && a != "--solo") return usage("unknown option " + a);
    }
    return usage();
  }
  if (isOption(output)) return usage("unknown option " + output);
  // Rendering takes a while: a file that cannot be written is refused first.
  if (!outputFolderExists("music_generator", output)) return 1;
  return generate(output, settings);
}
