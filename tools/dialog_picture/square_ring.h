// The demo's flipping square frame, ray-marched on the CPU the way its scene shader does.
#pragma once

#include "canvas.h"

struct RingView {
  Point centre;         // pixel where the frame's centre is seen
  float pixelsPerUnit;  // the scene's screen height of 1 maps to this many pixels
  float turnY;          // half turns about the vertical axis (0..1)
  float turnX;          // then half turns about the horizontal axis
  float cameraX;        // sideways sway of the camera
  float brightness;     // 1 for the frame itself, less for its echoes
};

// Adds the frame. Samples 4 x 4 rays a pixel.
void drawSquareRing(Canvas& canvas, const RingView& view);
