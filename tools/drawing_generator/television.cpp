// An old television set around the whole picture: a wooden cabinet, a bezel, and a screen
// opening that leaves the intro picture whole (intro canvas on tv canvas x 74..566,
// y 55..425, see overlay_fit); speaker slits on the left, dials on the right, a name
// plate, wood grain and feet.
#include <cmath>

#include "tools/drawing_generator/drawings.h"
#include "tools/drawing_generator/overlay_fit.h"
#include "tools/drawing_generator/stroke_font.h"

namespace {

void add(Paths& to, const Paths& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

GeneratedDrawing makeTelevision() {
  Paths ink;
  Rng rng(77);  // the plate's lettering is steady, but the font takes a generator
  // Cabinet, bezel and screen.
  const double cx0 = 6, cy0 = 6, cx1 = 634, cy1 = 460;
  const double bx0 = 50, by0 = 30, bx1 = 590, by1 = 448;
  const double sx0 = tvScreen::x0, sy0 = tvScreen::y0, sx1 = tvScreen::x1, sy1 = tvScreen::y1;
  ink.push_back(roundedRect(cx0, cy0, cx1, cy1, 34));
  ink.push_back(roundedRect(cx0 + 7, cy0 + 7, cx1 - 7, cy1 - 7, 28));
  // The bezel line gives way to the name plate below the screen.
  const double px0 = 274, py0 = 439, px1 = 366, py1 = 458;
  add(ink, clipPath(roundedRect(bx0, by0, bx1, by1, 36),
                    [&](Pt p) { return p.x < px0 - 3 || p.x > px1 + 3 || p.y < py0 - 3 || p.y > py1 + 3; }));
  ink.push_back(roundedRect(sx0, sy0, sx1, sy1, tvScreen::radius));
  // A glint in the screen's upper left corner, outside the picture.
  ink.push_back(arcPath({sx0 + 28, sy0 + 28}, 20, 20, 110, 160));

  // Speaker slits down the left side of the bezel band.
  for (double y = 70; y <= 410; y += 12) ink.push_back(segment({cx0 + 20, y}, {bx0 - 6, y}));
  // Dials on the right: a channel dial with ticks and a volume knob, then slits.
  for (double y : {120.0, 200.0}) {
    ink.push_back(circle({612, y}, 15));
    ink.push_back(circle({612, y}, 5));
    ink.push_back(segment({612, y - 5}, {612, y - 13}));
  }
  for (int i = 0; i < 9; ++i) {
    const double a = radians(90 + (i - 4) * 28);
    ink.push_back(segment({612 + 18 * std::cos(a), 120 - 18 * std::sin(a)}, {612 + 21 * std::cos(a), 120 - 21 * std::sin(a)}));
  }
  for (double y = 260; y <= 410; y += 12) ink.push_back(segment({bx1 + 6, y}, {cx1 - 20, y}));

  // Wood grain along the top band.
  for (int i = 0; i < 2; ++i) {
    Path grain;
    const double y = 18.5 + i * 5.5;
    for (double x = 80; x <= 560; x += 2) grain.push_back({x, y + 1.2 * std::sin(x / 41.0 + i * 2.1)});
    ink.push_back(grain);
  }
  // The name plate.
  ink.push_back(roundedRect(px0, py0, px1, py1, 4));
  LetteringStyle plate;
  plate.capHeight = 12;
  plate.handJitter = 0;
  plate.tracking = 2.0;
  add(ink, letterLine("VORLUND", 320 - letteringWidth("VORLUND", plate) / 2, py1 - 4, plate, rng));
  // Feet.
  for (double x : {92.0, 548.0}) {
    const double s = x < 320 ? -1 : 1;
    ink.push_back(polygon({{x - 22, cy1}, {x + 22, cy1}, {x + 22 + s * 8, 478}, {x - 22 + s * 8, 478}}, false));
  }

  GeneratedDrawing d;
  d.path = "overlay/tv.smart";
  d.what = "old television set framing the picture";
  d.width = canvas::tvW;
  d.height = canvas::tvH;
  d.parts = {toPixelPart(ink, 4.0, d.width, d.height)};
  return d;
}
