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
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "music_check.h"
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

int usage() {
  std::fprintf(stderr,
               "usage: music_generator OUTPUT.ogg\n"
               "       music_generator --check FILE.ogg\n"
               "       music_generator --solo NAME[,NAME...] OUTPUT.ogg\n"
               "names: kick clap snare hat openhat crash riser drums bass pad arp bell lead\n");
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
  music::RenderSettings settings;
  settings.targetPeakDb = kTargetPeakDb;
  settings.limiterDriveDb = kLimiterDriveDb;
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return music::checkMusic(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--solo") == 0) {
    std::istringstream names(argv[2]);
    for (std::string name; std::getline(names, name, ',');) settings.instruments.names.push_back(name);
    settings.rawLevel = true;
    return generate(argv[3], settings);
  }
  if (argc == 2 && argv[1][0] != '-') return generate(argv[1], settings);
  return usage();
}
