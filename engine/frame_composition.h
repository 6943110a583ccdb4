// What happens each time the loop draws a frame: the main tracks choose the scenes and
// the transition, the scenes draw into their targets, the transition mixes them, the
// overlay goes on top, and the result reaches the window through two plain copies.
#pragma once

#include <functional>

#include "core/demo_state.h"
#include "engine/registries.h"
#include "gfx/render_target.h"

// The frame's targets, created at the window size of start-up (and again at a new size).
extern RenderTarget sceneTargets[2];
extern RenderTarget frameTarget;
extern RenderTarget outputTarget;

void createFrameTargets();
void destroyFrameTargets();
// Once the window's size differs from the targets' (it was resized), recreates the frame's
// targets and the transitions' at the new size, and has every scene make again what it made
// from the window's shape (Scene2's particles and stars, Scene7's points), so that the demo
// fills the window and keeps its proportions. Every copy maps its source by the window's
// size, so targets of another size would show only a corner of the picture. The trails
// start afresh, and so do the particles' motion; see the scenes for their random numbers.
void fitFrameToWindow(Registries& registries);

// Reads the main tracks into the frame values (the scene indices clamped as the loop needs).
void readMainTracks(const MainTracks& tracks, int sceneCount);
// Sets the frame values for this frame and the ticks after it: the main tracks' choice, or
// the fixed scene alone with the plain transition.
void chooseScenes(const Registries& registries);
// The scenes and the transition that chooseScenes() picks with the music at `musicSeconds`,
// without reading the music or changing the frame values: what a frame not drawn yet will
// show. The overlay index and the mix are left at their defaults.
FrameChoice sceneChoiceAt(const Registries& registries, double musicSeconds);

// The stages of a frame in drawing order; the benchmark times them one by one.
enum class FrameStage { primary, secondary, transition, overlay, copies, screen };
using FrameStageObserver = std::function<void(FrameStage)>;

// Draws one frame into the window's back buffer; `afterStage`, when given, is called at
// the end of each stage.
void drawFrame(Registries& registries, const FrameStageObserver& afterStage = {});
// Draws one frame and swaps the window's buffers.
void renderFrame(Registries& registries);

// Everything a frame does except drawing: the main tracks, the transition's and the
// overlay's updates. Offline runs and the editor's jumps forward use it to reach a time
// quickly with the same state. `nextFrameSeconds` is where the stepping then puts the
// music (as setOfflineMusicPosition takes it). A frame with a secondary scene whose next
// frame has none is drawn all the same: the second scene target keeps that picture for
// as long as there is no secondary scene, and the frames that show it may be drawn.
void stepFrameWithoutDrawing(Registries& registries, double nextFrameSeconds);

// The transition the frame uses: an index outside the registry falls back to the plain
// one, which shows the primary scene alone.
ITransition* selectedTransition(Registries& registries);
