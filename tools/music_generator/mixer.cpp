// The mixing desk's buffers and the send routing of every voice.
#include "mixer.h"

#include "dsp.h"

namespace music {

// Creates one zeroed buffer per BusId before Count. bus() indexes this vector by the enum value,
// so the order here must match the enum.
Mixer::Mixer(int64_t length) : length_(length) {
  for (int b = 0; b < static_cast<int>(BusId::Count); ++b) buses_.emplace_back(length);
}

// Samples outside the timeline are dropped. Gain is applied before the sends: with gain 0.5 and
// reverb 0.2, the reverb send receives 0.1 of the input.
void Mixer::write(const Placement& p, int64_t i, double left, double right) {
  if (i < 0 || i >= length_) return;
  const double l = left * p.gain, r = right * p.gain;
  bus(p.bus).add(i, l, r);
  if (p.reverb > 0.0) bus(BusId::ReverbSend).add(i, l * p.reverb, r * p.reverb);
  if (p.delay > 0.0) bus(BusId::DelaySend).add(i, l * p.delay, r * p.delay);
}

void Mixer::writeMono(const Placement& p, int64_t i, double x) {
  const PanGains g = panGains(p.pan);
  write(p, i, x * g.left, x * g.right);
}

}  // namespace music
