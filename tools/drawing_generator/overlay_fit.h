// Where the overlay puts its figures relative to one another, from its sizes and centres:
// the art of the robot, jaw, bubble, texts and television is drawn to fit these maps.
// Relations between figures do not depend on the window's aspect, since the vertex shader
// scales every figure's x by the same factor.
#pragma once

#include "tools/drawing_generator/geometry.h"

namespace canvas {
constexpr int logoW = 846, logoH = 824;
constexpr int introW = 640, introH = 480;
constexpr int robotW = 378, robotH = 638;
constexpr int jawW = 164, jawH = 106;
constexpr int bubbleW = 460, bubbleH = 396;
constexpr int tvW = 640, tvH = 480;
constexpr int textW = 300, textH = 225;
}  // namespace canvas

// The television's screen opening, a rounded rectangle on its canvas: the intro picture
// shows through it, and the texts, drawn in the television's colour, keep clear of it.
namespace tvScreen {
constexpr double x0 = 63, y0 = 44, x1 = 577, y1 = 435, radius = 28;
}  // namespace tvScreen

// Maps a canvas pixel of one figure onto the canvas pixels of another, as both are placed.
Pt jawToRobot(Pt jawPixel, float jawHeight = 0.0f);
Pt textToBubble(Pt textPixel);
Pt robotToBubble(Pt robotPixel);
Pt introToTv(Pt introPixel);
Pt tvToText(Pt tvPixel);
