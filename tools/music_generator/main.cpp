// music_generator: composes, renders and encodes the demo's soundtrack, data/Musik.ogg.
//
//   build/tools/music_generator/music_generator data/Musik.ogg          write the file
//   build/tools/music_generator/music_generator --check data/Musik.ogg  measure a file
//
// Everything is synthesized here (no samples), from fixed seeds, and encoded with a fixed Ogg
// stream serial number, so two runs write byte-identical files. The piece is 93 beats per
// minute and exactly 1944 rows long; the player jumps from its end back to row 120, and the
// last sample flows into that one without a click.
#include <cstdio>
#include <cstring>
#include <string>

#include "music_check.h"
#include "piece_renderer.h"
#include "timeline.h"
#include "vorbis_io.h"

namespace {

constexpr float kVorbisQuality = 0.45f;
constexpr int kStreamSerial = 0x564F524C;  // "VORL"
// Vorbis reconstruction overshoots transients a little; this leaves room below -1 dBFS.
constexpr double kTargetPeakDb = -2.6;
constexpr double kLimiterDriveDb = 3.0;

int usage() {
  std::fprintf(stderr,
               "usage: music_generator OUTPUT.ogg\n"
               "       music_generator --check FILE.ogg\n");
  return 2;
}

int generate(const std::string& path) {
  music::PcmStereo pcm;
  const music::RenderReport report = music::renderPiece(pcm, kTargetPeakDb, kLimiterDriveDb);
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
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return music::checkMusic(argv[2]);
  if (argc == 2 && argv[1][0] != '-') return generate(argv[1]);
  return usage();
}
