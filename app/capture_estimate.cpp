#include "app/capture_estimate.h"

#include <chrono>
#include <map>
#include <tuple>
#include <vector>

#include "app/draw_cost_probe.h"
#include "capture/draw_cost_profile.h"
#include "engine/frame_composition.h"

namespace {

// A long part is timed every 6 s, enough to follow a scene that grows costlier as it goes.
constexpr std::int64_t sampleSpacing = 6 * 60;
// A sample draws 5 frames: one sample per 250 frames of the span keeps the probe at 2 %.
constexpr std::int64_t framesPerSample = 250;

// What each frame of the span shows, as a number per combination of primary scene,
// secondary scene and transition.
std::vector<int> frameKinds(const Registries& registries, std::int64_t firstFrame, std::int64_t endFrame) {
  std::map<std::tuple<int, int, int>, int> kindOf;
  std::vector<int> kinds;
  kinds.reserve(static_cast<std::size_t>(endFrame - firstFrame));
  for (std::int64_t frame = firstFrame; frame < endFrame; ++frame) {
    const FrameChoice choice = sceneChoiceAt(registries, static_cast<double>(frame) / 60.0);
    const auto key = std::make_tuple(choice.primaryIndex, choice.secondaryIndex, choice.transitionIndex);
    kinds.push_back(kindOf.emplace(key, static_cast<int>(kindOf.size())).first->second);
  }
  return kinds;
}

}  // namespace

CaptureEstimate estimateCapture(const Registries& registries, std::int64_t firstFrame, std::int64_t endFrame,
                                const std::function<bool()>& stopped) {
  const std::vector<int> kinds = frameKinds(registries, firstFrame, endFrame);
  const auto maxSamples = static_cast<std::size_t>((endFrame - firstFrame) / framesPerSample);
  std::vector<std::int64_t> frames = costSampleFrames(kinds, sampleSpacing, maxSamples);
  if (frames.empty()) return {TimeLeftEstimate(kinds, {}), 0, 0.0};

  for (std::int64_t& frame : frames) frame += firstFrame;
  const auto start = std::chrono::steady_clock::now();
  std::vector<CostSample> samples = probeDrawCosts(registries, frames, stopped);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (CostSample& sample : samples) sample.frame -= firstFrame;
  return {TimeLeftEstimate(kinds, drawCostProfile(kinds, samples)), static_cast<int>(samples.size()), seconds};
}
