#include "launcher/dialog_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double columnShare = 0.30;
constexpr double rowShare = 0.05;
constexpr double spaceShare = 0.10;
constexpr double buttonBlockShare = 0.20;
constexpr int margin = 10;
constexpr int gap = 10;

// Cell edges are kept as fractions and rounded one by one, so neighbouring cells share
// their edges and the rounding never opens a gap or an overlap between them.
int edge(double position) { return static_cast<int>(std::lround(position)); }

// A cell [left, right) x [top, bottom) less the given margins; never negative in size.
DialogRect inset(int left, int top, int right, int bottom, int marginTop, int marginRight, int marginBottom,
                 int marginLeft) {
  DialogRect r;
  r.x = left + marginLeft;
  r.y = top + marginTop;
  r.width = std::max(0, right - left - marginLeft - marginRight);
  r.height = std::max(0, bottom - top - marginTop - marginBottom);
  return r;
}

}  // namespace

DialogLayout startupDialogLayout(int width, int height) {
  const int left = edge(width * (1.0 - columnShare));
  const int right = width;

  const double buttonsTop = height * (1.0 - buttonBlockShare);
  const double resolutionTop = buttonsTop - height * (spaceShare + rowShare);
  const double fullscreenTop = resolutionTop - height * rowShare;
  const double loopTop = fullscreenTop - height * rowShare;

  DialogLayout layout;
  auto row = [&](double top) { return inset(left, edge(top), right, edge(top + height * rowShare), margin, 0, 0, margin); };
  layout.loop = row(loopTop);
  layout.fullscreen = row(fullscreenTop);
  layout.resolution = row(resolutionTop);
  layout.cut = row(resolutionTop + height * rowShare);
  layout.scale = row(resolutionTop + 2 * height * rowShare);

  // The two buttons split the block's inner height, less the gap; the odd pixel goes to the lower one.
  const DialogRect block = inset(left, edge(buttonsTop), right, height, margin, margin, margin, margin);
  const int upper = std::max(0, (block.height - gap) / 2);
  layout.demo = {block.x, block.y, block.width, upper};
  layout.quit = {block.x, block.y + upper + gap, block.width, std::max(0, block.height - upper - gap)};
  return layout;
}
