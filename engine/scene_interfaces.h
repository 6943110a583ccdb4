// The two interfaces through which the frame loop drives all content.
#pragma once

#include "gfx/state_archive.h"

class RenderTarget;

// Whatever carries state from one tick (or frame) to the next: the scenes, the overlay and
// the transitions. Each lists every such field once (its clock, its CPU values, the GPU
// buffers its shaders write); a snapshot of the demo holds them, and a jump puts them
// back. Pure virtual, so that no new scene can leave it out.
class IStateOwner {
 public:
  virtual void keepState(StateArchive& archive) = 0;

 protected:
  ~IStateOwner() = default;
};

// Base of the scenes and of the overlay.
class IScene : public IStateOwner {
 public:
  virtual ~IScene() = default;
  // A scene advances its state by one tick; the overlay is called once per rendered frame.
  virtual void update() = 0;
  // Draws into the render target bound when it is called.
  virtual void render() = 0;
  // True while the scene's render writes every pixel with alpha exactly 1, so that its
  // target holds its own picture whatever was there before. That is a property of its
  // shaders: a scene says so only while they run the text it knows.
  virtual bool drawsEveryPixelOpaque() const { return false; }
  // After a resize: makes again what the scene made from the window's shape when it was
  // built. Most scenes take the shape afresh each frame and have nothing to do.
  virtual void fitToWindow() {}
  // True while a render() right after another, into a target cleared the same way, draws
  // the same picture: render changes nothing that it reads itself. The scenes' own shaders
  // only draw; an edited one could write to a buffer the next draw reads, so a scene says
  // so only while its drawing programs run their built-in text.
  virtual bool drawsSamePictureAgain() const { return false; }
};

// Base of the transitions. The mixing pass itself (render) belongs to each transition;
// the frame composition reaches it through this interface.
class ITransition : public IStateOwner {
 public:
  // Called once per rendered frame just before the transition is drawn.
  virtual void update() = 0;
  // Mixes the primary scene target with `secondary` into outputTarget().
  virtual void render(RenderTarget* secondary) = 0;
  virtual RenderTarget& outputTarget() = 0;
  // True while the transition's pass copies the primary scene target unchanged, which its
  // shader decides: only while that runs the built-in text.
  virtual bool showsPrimaryAlone() const { return false; }

 protected:
  ~ITransition() = default;  // deleted through its concrete type
};
