// Shared effects and the master section: sidechain ducking, a ping-pong echo, a plate-like
// reverb, and the final sum of all groups.
#pragma once

#include <cstdint>
#include <vector>

#include "mixer.h"

namespace music {

// Gain-reduction curve that dips after every kick: 0 means no reduction.
class DuckCurve {
 public:
  explicit DuckCurve(int64_t length) : depth_(length, 0.0f) {}
  void addKick(double start);
  // Multiplies a bus by (1 - amount * curve).
  void apply(StereoBuffer& bus, double amount) const;

 private:
  std::vector<float> depth_;
};

// Dotted-eighth ping-pong echo with darkened repeats; adds its output into out.
void renderPingPongDelay(const StereoBuffer& send, int64_t delaySamples, double feedback,
                         StereoBuffer& out, StereoBuffer* reverbFeed, double reverbAmount);

// Schroeder-Moorer reverb (parallel damped combs, serial allpasses); adds its output into out.
void renderReverb(const StereoBuffer& send, double wet, StereoBuffer& out);

// Look-ahead peak limiter, in place: the gain starts falling lookahead samples before a peak
// and recovers over about releaseSeconds, so no sample exceeds threshold and nothing clicks.
void limitPeaks(StereoBuffer& mix, double threshold, int lookahead, double releaseSeconds);

// Removes any DC offset and sub-sonic rumble from the final mix, in place.
void removeSubsonic(StereoBuffer& mix);

}  // namespace music
