// The piece is rendered on one continuous timeline: the intro and then the body, repeated
// twice and a little. The file takes its intro from the start of that timeline and its body
// from the second pass, whose history is the end of the first pass: so every tail ringing into
// the start of the body (notes, echoes, reverb) is exactly the one the loop jump will bring.
// The last beats of the intro are cross-faded into the same place of the second pass, so the
// intro also flows sample-continuously into the body.
#include "piece_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp.h"
#include "effects.h"
#include "mixer.h"
#include "score.h"
#include "timeline.h"

namespace music {

RenderReport renderPiece(PcmStereo& pcm, const RenderSettings& settings) {
  RenderReport report;
  const int64_t restart = restartSample();
  const int64_t loop = loopSamples();
  const int64_t total = fileSamples();
  const int64_t timeline = restart + 2 * loop + 2 * kSampleRate;

  Mixer mixer(timeline);
  DuckCurve duck(timeline);
  std::fprintf(stderr, "rendering %.1f s of timeline...\n", static_cast<double>(timeline) / kSampleRate);
  renderScore(mixer, duck, settings.instruments);

  // Bass and harmony make room for every kick, the pumping of the style.
  duck.apply(mixer.bus(BusId::Bass), 0.6);
  duck.apply(mixer.bus(BusId::Music), 0.35);

  std::fprintf(stderr, "effects...\n");
  StereoBuffer returns(timeline);
  const int64_t dottedEighth = std::llround(6.0 * loop / kLoopRows);
  renderPingPongDelay(mixer.bus(BusId::DelaySend), dottedEighth, 0.4, returns,
                      &mixer.bus(BusId::ReverbSend), 0.3);
  renderReverb(mixer.bus(BusId::ReverbSend), 1.0, returns);

  StereoBuffer& master = mixer.bus(BusId::Drums);
  for (BusId id : {BusId::Bass, BusId::Music}) {
    const StereoBuffer& b = mixer.bus(id);
    for (int64_t i = 0; i < timeline; ++i) master.add(i, b.left[i], b.right[i]);
  }
  for (int64_t i = 0; i < timeline; ++i) master.add(i, returns.left[i], returns.right[i]);
  removeSubsonic(master);

  // Level: the loudest peaks are driven limiterDriveDb into the limiter, which holds every
  // sample at the target peak.
  double peak = 0.0;
  for (int64_t i = 0; i < timeline; ++i)
    peak = std::max({peak, static_cast<double>(std::fabs(master.left[i])),
                     static_cast<double>(std::fabs(master.right[i]))});
  report.gain = settings.rawLevel ? 1.0 : dbToGain(settings.targetPeakDb + settings.limiterDriveDb) / peak;
  for (int64_t i = 0; i < timeline; ++i) {
    master.left[i] = static_cast<float>(master.left[i] * report.gain);
    master.right[i] = static_cast<float>(master.right[i] * report.gain);
  }
  if (!settings.rawLevel) limitPeaks(master, dbToGain(settings.targetPeakDb), 66, 0.08);

  // Two passes of the body must agree after the seam, or the loop would not be seamless.
  for (int64_t k = 0; k < kSampleRate; ++k) {
    const int64_t a = restart + loop + k, b = restart + 2 * loop + k;
    report.wrapMismatch = std::max({report.wrapMismatch,
                                    static_cast<double>(std::fabs(master.left[a] - master.left[b])),
                                    static_cast<double>(std::fabs(master.right[a] - master.right[b]))});
  }

  pcm.sampleRate = kSampleRate;
  pcm.channels = 2;
  pcm.left.assign(total, 0.0f);
  pcm.right.assign(total, 0.0f);
  const int64_t fadeStart = static_cast<int64_t>(std::floor(sampleAtRow(kRestartRow - 16)));
  for (int64_t i = 0; i < restart; ++i) {
    double w = 0.0;
    if (i >= fadeStart) w = smoothStep(static_cast<double>(i - fadeStart + 1) / (restart - fadeStart));
    pcm.left[i] = static_cast<float>((1.0 - w) * master.left[i] + w * master.left[i + loop]);
    pcm.right[i] = static_cast<float>((1.0 - w) * master.right[i] + w * master.right[i + loop]);
  }
  for (int64_t i = restart; i < total; ++i) {
    pcm.left[i] = master.left[i + loop];
    pcm.right[i] = master.right[i + loop];
  }

  return report;
}

}  // namespace music
