#include "engine/frame_composition.h"

#include <cmath>

#include "core/demo_state.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "gfx/plain_path.h"
#include "gfx/render_core.h"
#include "platform/gl_window.h"

RenderTarget sceneTargets[2];
RenderTarget frameTarget;
RenderTarget outputTarget;

void createFrameTargets() {
  const int width = static_cast<int>(demo.resolution.x);
  const int height = static_cast<int>(demo.resolution.y);
  for (RenderTarget& target : sceneTargets) {
    target.create(width, height);
    target.texture->unit = 0;
  }
  frameTarget.create(width, height);
  frameTarget.texture->unit = 0;
  outputTarget.create(width, height);
  outputTarget.texture->unit = 0;
}

void destroyFrameTargets() {
  for (RenderTarget* target : {&sceneTargets[0], &sceneTargets[1], &frameTarget, &outputTarget}) target->release();
}

void fitFrameToWindow(Registries& registries) {
  const int width = static_cast<int>(demo.resolution.x);
  const int height = static_cast<int>(demo.resolution.y);
  if (frameTarget.width == width && frameTarget.height == height) return;
  destroyFrameTargets();
  createFrameTargets();
  for (ITransition* transition : registries.transitions) {
    RenderTarget& target = transition->outputTarget();
    if (target.width == width && target.height == height) continue;  // listed twice
    target.release();
    target.create(width, height);
  }
  for (IScene* scene : registries.scenes) scene->fitToWindow();
}

namespace {

// A "primaryScene" value as a scene index: truncated, then kept within the scenes.
int primaryIndexFor(float trackValue, int sceneCount) {
  const int primary = static_cast<int>(std::trunc(trackValue));
  if (primary < 0) return 0;
  return primary >= sceneCount ? sceneCount - 1 : primary;
}

// A "secondaryScene" value as a scene index; −1 (none) for anything outside the scenes.
int secondaryIndexFor(float trackValue, int sceneCount) {
  const int secondary = static_cast<int>(std::trunc(trackValue));
  return secondary < -1 || secondary > sceneCount - 1 ? -1 : secondary;
}

// The secondary scene that chooseScenes() picks with the music at `musicSeconds`.
int secondaryIndexAt(const Registries& registries, double musicSeconds) {
  if (registries.fixedScene >= 0) return -1;
  return secondaryIndexFor(trackValueAtPosition(registries.mainTracks.secondaryScene, musicSeconds),
                           static_cast<int>(registries.scenes.size()));
}

}  // namespace

void readMainTracks(const MainTracks& tracks, int sceneCount) {
  demo.frame.primaryIndex = primaryIndexFor(trackValueNow(tracks.primaryScene), sceneCount);

  demo.frame.secondaryIndex = secondaryIndexFor(trackValueNow(tracks.secondaryScene), sceneCount);

  demo.frame.transitionIndex = static_cast<int>(std::trunc(trackValueNow(tracks.currentTransition)));
  demo.frame.transitionMix = trackValueNow(tracks.transitionMix);
}

void chooseScenes(const Registries& registries) {
  if (registries.fixedScene < 0) {
    readMainTracks(registries.mainTracks, static_cast<int>(registries.scenes.size()));
    return;
  }
  const int last = static_cast<int>(registries.scenes.size()) - 1;
  demo.frame.primaryIndex = registries.fixedScene < last ? registries.fixedScene : last;
  demo.frame.secondaryIndex = -1;
  demo.frame.transitionIndex = 0;
  demo.frame.transitionMix = 0;
}

FrameChoice sceneChoiceAt(const Registries& registries, double musicSeconds) {
  FrameChoice choice;
  const int sceneCount = static_cast<int>(registries.scenes.size());
  if (registries.fixedScene >= 0) {
    choice.primaryIndex = registries.fixedScene < sceneCount - 1 ? registries.fixedScene : sceneCount - 1;
    choice.secondaryIndex = -1;
    choice.transitionIndex = 0;
    return choice;
  }
  const MainTracks& tracks = registries.mainTracks;
  choice.primaryIndex = primaryIndexFor(trackValueAtPosition(tracks.primaryScene, musicSeconds), sceneCount);
  choice.secondaryIndex = secondaryIndexAt(registries, musicSeconds);
  choice.transitionIndex = static_cast<int>(std::trunc(trackValueAtPosition(tracks.currentTransition, musicSeconds)));
  return choice;
}

ITransition* selectedTransition(Registries& registries) {
  auto& transitions = registries.transitions;
  const int index = demo.frame.transitionIndex;
  if (index >= 0 && index < static_cast<int>(transitions.size())) return transitions[index];
  return transitions.empty() ? nullptr : transitions[0];
}

namespace {

void copyInto(RenderTarget& destination, RenderTarget& source) {
  destination.bind();
  source.texture->bind(0);
  plotTexture();
  source.texture->unbind();
  destination.unbind();
}

// True when the transition's pass would only copy an opaque primary picture texel for
// texel (its pixels map one to one while the window has the targets' size). Both the
// transition and the scene answer for the shaders they have loaded now.
bool copiesOpaquePrimary(const Registries& registries, ITransition& transition) {
  if (plainPath() || registries.scenes.empty() || !transition.showsPrimaryAlone()) return false;
  const RenderTarget& output = transition.outputTarget();
  const RenderTarget& primary = sceneTargets[0];
  return registries.scenes[demo.frame.primaryIndex]->drawsEveryPixelOpaque() &&
         output.width == primary.width && output.height == primary.height &&
         static_cast<float>(primary.width) == demo.resolution.x &&
         static_cast<float>(primary.height) == demo.resolution.y;
}

// The overlay the frame shows; none when the index is outside the registry.
IScene* selectedOverlay(const Registries& registries) {
  const int index = demo.frame.overlayIndex;
  if (index < 0 || index >= static_cast<int>(registries.overlays.size())) return nullptr;
  return registries.overlays[index];
}

void drawScene(RenderTarget& target, IScene& scene) {
  target.bind();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.render();
  target.unbind();
}

}  // namespace

void drawFrame(Registries& registries, const FrameStageObserver& afterStage) {
  auto stageDone = [&afterStage](FrameStage stage) {
    if (afterStage) afterStage(stage);
  };
  const int sceneCount = static_cast<int>(registries.scenes.size());
  chooseScenes(registries);
  const FrameChoice& frame = demo.frame;

  if (sceneCount > 0) {
    drawScene(sceneTargets[0], *registries.scenes[frame.primaryIndex]);
    stageDone(FrameStage::primary);
    // With no secondary scene the second target keeps what was last drawn into it.
    if (frame.secondaryIndex == frame.primaryIndex && !plainPath() &&
        registries.scenes[frame.primaryIndex]->drawsSamePictureAgain()) {
      // The same scene, after the same updates, into a target cleared the same way.
      sceneTargets[1].copyPixelsFrom(sceneTargets[0]);
    } else if (frame.secondaryIndex >= 0) {
      drawScene(sceneTargets[1], *registries.scenes[frame.secondaryIndex]);
    }
  }
  stageDone(FrameStage::secondary);

  ITransition* transition = selectedTransition(registries);
  RenderTarget* mixed = &sceneTargets[0];
  if (transition != nullptr) {
    transition->update();
    if (copiesOpaquePrimary(registries, *transition)) {
      // Every source pixel has alpha 1, so the blended pass would replace each
      // destination pixel by the source pixel exactly.
      transition->outputTarget().copyPixelsFrom(sceneTargets[0]);
    } else {
      transition->render(&sceneTargets[1]);
    }
    mixed = &transition->outputTarget();
  }
  stageDone(FrameStage::transition);

  if (IScene* overlay = selectedOverlay(registries)) {
    mixed->bind();
    overlay->update();
    overlay->render();
    mixed->unbind();
  }
  stageDone(FrameStage::overlay);

  copyInto(frameTarget, *mixed);
  copyInto(outputTarget, frameTarget);
  finishOnPlainPath();
  stageDone(FrameStage::copies);

  outputTarget.texture->bind(0);
  const IVec2 window = windowPixelSize();
  if (static_cast<float>(window.x) == demo.resolution.x && static_cast<float>(window.y) == demo.resolution.y) {
    plotTexture();
  } else {
    plotTextureScaledUp(window.x, window.y);  // drawn at a render scale below 1
  }
  outputTarget.texture->unbind();
  stageDone(FrameStage::screen);
}

void stepFrameWithoutDrawing(Registries& registries, double nextFrameSeconds) {
  chooseScenes(registries);
  if (demo.frame.secondaryIndex >= 0 && secondaryIndexAt(registries, offlineMusicPositionAt(nextFrameSeconds)) < 0) {
    // The second scene target keeps this frame's secondary picture while the frames after
    // it have none, and a straight run shows it there: so this frame is drawn, and the
    // picture made exactly as a straight run makes it. One frame each time the secondary
    // scene goes away.
    drawFrame(registries);
    return;
  }
  if (ITransition* transition = selectedTransition(registries)) transition->update();
  if (IScene* overlay = selectedOverlay(registries)) overlay->update();
}

void renderFrame(Registries& registries) {
  drawFrame(registries);
  swapWindowBuffers();
}
