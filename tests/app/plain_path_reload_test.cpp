// Shaders edited while the demo runs (--data): frame by frame the shortcuts draw what the
// plain path draws, before an edit, while it is loaded and once the built-in text is back.
// Both ways run in this process, one after the other, on the test's small window.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/demo_runs.h"
#include "core/demo_state.h"
#include "engine/content_reload.h"
#include "engine/frame_composition.h"
#include "engine/offline_clock.h"
#include "fx/overlay1.h"
#include "gfx/back_buffer.h"
#include "gfx/plain_path.h"
#include "support/data_folder.h"
#include "support/gl_test.h"
#include "support/whole_demo.h"
#include "support/shader_edits.h"

namespace {

// A shader edited at frame `from` and given its built-in text back at frame `to`.
struct TimedEdit {
  const ShaderEdit& edit;
  std::int64_t from, to;
};

// Each edit breaks what one shortcut assumes: figures at alpha 0 that still show (the
// intro, robot and bubble at alpha 0), a background the ring's box would not paint, a
// translucent ring whose trails an opaque copy would drop, a tint the copy would skip
// (the main part, Scene1 in both targets and alone through the plain transition).
const TimedEdit edits[] = {
    {opaqueFiguresEdit, 30, 80},
    {ringBackgroundEdit, 1140, 1165},
    {translucentRingEdit, 1175, 1200},
    {tintedPlainTransitionEdit, 1185, 1210},
};
constexpr std::int64_t introDrawnUntil = 110;  // then stepped without drawing
constexpr std::int64_t mainPartDrawnFrom = 1120;
constexpr std::int64_t lastFrame = 1220;

// What one run gives: every drawn frame's picture, and for each edit whether the shortcuts
// it breaks were on once it was loaded and once the built-in text was back.
struct EditedRun {
  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<std::array<int, 2>> shortcutsOn = std::vector<std::array<int, 2>>(std::size(edits), {-1, -1});
};

bool shortcutsOn(const ShaderEdit& edit, Registries& registries) {
  const std::string resource = edit.resource;
  if (resource == "rotsquares.frag") return registries.scenes[0]->drawsEveryPixelOpaque();
  if (resource == "dummy_transition.frag") return registries.transitions[0]->showsPrimaryAlone();
  return static_cast<Overlay1*>(registries.overlays[0])->program->runsBuiltInText();
}

EditedRun runWithEdits(bool plain, int width, int height) {
  choosePlainPathForTests(plain);
  EditedRun run;
  DataFolder folder("vorlund-live-edits");
  WholeDemo whole;
  Registries& registries = whole.registries();
  ContentReload reload;
  OfflineClock clock;
  FrameLoop::Hooks hooks = demoLoopHooks(registries);
  hooks.renderFrame = [&] {
    const std::int64_t frame = clock.frames();
    for (std::size_t i = 0; i < std::size(edits); ++i) {
      const TimedEdit& timed = edits[i];
      if (frame != timed.from && frame != timed.to) continue;
      const ShaderEdit& edit = timed.edit;
      folder.write(edit.file, frame == timed.from ? editedShaderText(edit) : builtInShaderText(edit));
      reload.checkNow();
      run.shortcutsOn[i][frame == timed.from ? 0 : 1] = shortcutsOn(edit, registries) ? 1 : 0;
    }
    if (frame < introDrawnUntil || frame >= mainPartDrawnFrom) {
      drawFrame(registries);
      run.pictures.push_back(readBackBufferUpright(width, height));
    } else {
      stepFrameWithoutDrawing(registries, clock.nextFrameSeconds());
    }
    clock.advance();
  };
  FrameLoop loop(clock, registries, hooks);
  while (clock.frames() <= lastFrame) loop.clockWork();
  choosePlainPathForTests(false);
  return run;
}

class PlainPathWithLiveEdits : public GlTest {};

}  // namespace

TEST_F(PlainPathWithLiveEdits, EveryFrameIsThePlainPathsBeforeDuringAndAfterAnEdit) {
  const EditedRun plain = runWithEdits(true, windowWidth, windowHeight);
  const EditedRun shortcuts = runWithEdits(false, windowWidth, windowHeight);
  ASSERT_EQ(plain.pictures.size(), shortcuts.pictures.size());
  for (std::size_t i = 0; i < plain.pictures.size(); ++i) {
    const std::int64_t frame = static_cast<std::int64_t>(i < introDrawnUntil ? i : mainPartDrawnFrom + i - introDrawnUntil);
    ASSERT_TRUE(plain.pictures[i] == shortcuts.pictures[i]) << "frame " << frame << " differs with the shortcuts";
  }
  // Each edit turned the shortcuts it breaks off at once, and the built-in text on again.
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    EXPECT_EQ(shortcuts.shortcutsOn[i][0], 0) << edits[i].edit.edited;
    EXPECT_EQ(shortcuts.shortcutsOn[i][1], 1) << edits[i].edit.original;
  }
}
