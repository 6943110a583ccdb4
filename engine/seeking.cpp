#include "engine/seeking.h"

#include <cmath>

#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "engine/music.h"
#include "engine/offline_clock.h"

std::int64_t frameAtRow(double row) {
  // Rows do not fall on frames; take the first frame that the tracks read as this row.
  auto rowOf = [](std::int64_t frame) { return static_cast<double>(frame) / 60.0 / static_cast<double>(rowDuration); };
  std::int64_t frame = static_cast<std::int64_t>(std::floor(row * static_cast<double>(rowDuration) * 60.0)) - 1;
  if (frame < 0) frame = 0;
  while (rowOf(frame) < row) ++frame;
  return frame;
}

void seekDemo(FrameLoop& loop, Registries& registries, std::int64_t frame) {
  // After tickCount ticks an offline run shows frame tickCount; later frames are ahead.
  std::int64_t next = demo.clock.tickCount;
  if (frame <= next) {
    setMusicPosition(static_cast<double>(frame) / 60.0);  // the loop rewinds at its next pass
    return;
  }
  beginMusicSteps(static_cast<double>(next) / 60.0);
  auto liveRender = loop.replaceRenderFrame([&] {
    if (next < frame - framesDrawnBeforeOutput) {
      stepFrameWithoutDrawing(registries, static_cast<double>(next + 1) / 60.0);
    } else {
      drawFrame(registries);
    }
    ++next;
    setOfflineMusicPosition(static_cast<double>(next) / 60.0);
  });
  while (next < frame) loop.clockWork();
  loop.replaceRenderFrame(std::move(liveRender));
  endMusicSteps(static_cast<double>(frame) / 60.0);
}
