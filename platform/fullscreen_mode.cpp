#include "platform/fullscreen_mode.h"

namespace {

int colourBits(const VideoMode& mode) { return mode.redBits + mode.greenBits + mode.blueBits; }

// True when `a` suits better than `b`: the asked rate first, then the higher rate, then
// the deeper colour.
bool better(const VideoMode& a, const VideoMode& b, int refreshRate) {
  const bool aAsked = refreshRate > 0 && a.refreshRate == refreshRate;
  const bool bAsked = refreshRate > 0 && b.refreshRate == refreshRate;
  if (aAsked != bAsked) return aAsked;
  if (a.refreshRate != b.refreshRate) return a.refreshRate > b.refreshRate;
  return colourBits(a) > colourBits(b);
}

}  // namespace

const VideoMode* chooseFullscreenMode(const std::vector<VideoMode>& modes, int width, int height, int refreshRate) {
  const VideoMode* best = nullptr;
  for (const VideoMode& mode : modes) {
    if (mode.width != width || mode.height != height) continue;
    if (best == nullptr || better(mode, *best, refreshRate)) best = &mode;
  }
  return best;
}
