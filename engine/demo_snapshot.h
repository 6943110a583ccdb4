// A snapshot of the whole demo between two frames of a straight run: everything the
// simulation carries from tick to tick (the clock and the shared values, the random
// generator, every scene's, transition's and overlay's state, the GL state a scene leaves
// changed) and, in a full snapshot, the surfaces that later frames blend over (the second
// scene target, the transitions' targets, the two copies and the screen). Restoring a full
// snapshot and drawing every frame from there gives, byte for byte, the pictures of a run
// that drew every frame from the start.
//
// Bytes that equal those of the snapshot before are shared with it, so what does not
// change (a scene that is not shown, a target no frame draws into) costs nothing twice.
// The surfaces are kept compressed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/registries.h"
#include "gfx/render_target.h"

using SavedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct DemoSnapshot {
  // Frames 0 to frame - 1 are done; the next one made is `frame`.
  std::int64_t frame = 0;
  // Seconds a straight run from frame 0 spent here on its ticks and on its drawing: how far
  // apart snapshots are for a jump, which steps from one and draws from a full one.
  double tickSeconds = 0;
  double drawSeconds = 0;
  std::vector<SavedBytes> owners;    // shared values, scenes, transitions, overlays
  std::vector<SavedBytes> surfaces;  // compressed; empty in a snapshot of the simulation alone
  bool full() const { return !surfaces.empty(); }
};

// What a snapshot is of: the content, its loop, and the surface that the frame's last copy
// goes to (the window's back buffer, or a target standing in for it).
struct SnapshotScope {
  Registries& registries;
  FrameLoop& loop;
  RenderTarget* screen = nullptr;  // nullptr: the window's back buffer
};

// `previous`, when given, lends its bytes where they are the same.
DemoSnapshot takeSnapshot(const SnapshotScope& scope, std::int64_t frame, bool withSurfaces,
                          const DemoSnapshot* previous = nullptr);
// Puts the state back (and, for a full snapshot, the surfaces); the music position is the
// caller's, as its clock sets it. False when the snapshot is of other content (its bytes do
// not fit), and the demo is then left as it was only in part: take another.
bool restoreSnapshot(const SnapshotScope& scope, const DemoSnapshot& snapshot);

// The surfaces a later frame may blend over, in the order a snapshot keeps them.
std::vector<RenderTarget*> carriedSurfaces(Registries& registries);
