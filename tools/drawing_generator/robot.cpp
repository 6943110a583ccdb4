// The host: a friendly robot seen from the front, holding a microphone, with a grinning
// mouth whose lower half is the separate jaw drawing. The jaw canvas lands on robot
// canvas x 220..375, y 250..350 (see overlay_fit), so the robot leaves that box empty
// below its upper teeth, and both halves share the teeth positions.
#include <cmath>

#include "tools/drawing_generator/drawings.h"
#include "tools/drawing_generator/overlay_fit.h"

namespace {

// The grin: upper teeth in the robot, lower teeth in the jaw, dividers at the same x.
constexpr double teethLeft = 240, teethRight = 355;
constexpr int teethCount = 8;
constexpr double headLeft = 222, headRight = 373, headTop = 96, lipY = 248;

double toothDivider(int i) { return teethLeft + (teethRight - teethLeft) * i / teethCount; }

// Robot canvas pixel -> jaw canvas pixel with the jaw closed (the map is a scale and shift).
Pt robotToJaw(Pt r) {
  const Pt o = jawToRobot({0, 0}), u = jawToRobot({100, 100});
  return {(r.x - o.x) * 100 / (u.x - o.x), (r.y - o.y) * 100 / (u.y - o.y)};
}

// The two sides of a tube of the given half width around a centre line.
Paths tube(const Path& centre, double half) {
  Path left, right;
  for (size_t i = 0; i < centre.size(); ++i) {
    const Pt a = centre[i == 0 ? 0 : i - 1], b = centre[i + 1 < centre.size() ? i + 1 : i];
    const Pt t = b - a;
    const double l = length(t);
    const Pt n{-t.y / l, t.x / l};
    left.push_back(centre[i] + n * half);
    right.push_back(centre[i] - n * half);
  }
  return {left, right};
}

void add(Paths& to, const Paths& more) { to.insert(to.end(), more.begin(), more.end()); }

// Diagonal shading strokes inside a box, clipped to a region.
Paths shade(const Paths& region, double x0, double y0, double x1, double y1, double spacing) {
  const Paths box = {polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})};
  return clipPaths(hatch(box, 60, spacing), [&](Pt p) { return insideOutlines(region, p); });
}

}  // namespace

GeneratedDrawing makeRobot() {
  Paths ink;
  Pen pen;
  const double mid = (headLeft + headRight) / 2;

  // Head: rounded on top, open at the bottom where the jaw fits, closed by the lip line.
  pen.moveTo({headLeft, lipY}).lineTo({headLeft, headTop + 26});
  pen.arc({headLeft + 26, headTop + 26}, 26, 26, 180, 90).lineTo({headRight - 26, headTop});
  pen.arc({headRight - 26, headTop + 26}, 26, 26, 90, 0).lineTo({headRight, lipY}).lineTo({headLeft, lipY});
  add(ink, pen.take());
  const Paths headRegion = {roundedRect(headLeft, headTop, headRight, lipY + 20, 26)};
  // Upper teeth.
  ink.push_back(polygon({{teethLeft, lipY}, {teethLeft, lipY - 14}, {teethRight, lipY - 14}, {teethRight, lipY}}, false));
  for (int i = 1; i < teethCount; ++i) ink.push_back(segment({toothDivider(i), lipY - 14}, {toothDivider(i), lipY}));

  // Antenna with its ball and signal arcs.
  ink.push_back(segment({mid, headTop}, {mid, 60}));
  ink.push_back(circle({mid, 50}, 10));
  for (double r : {19.0, 27.0}) {
    ink.push_back(arcPath({mid, 50}, r, r, -35, 35));
    ink.push_back(arcPath({mid, 50}, r, r, 145, 215));
  }

  // Eyes looking at the audience, with brows raised in a friendly way.
  for (double ex : {mid - 35.0, mid + 35.0}) {
    ink.push_back(circle({ex, 160}, 22));
    ink.push_back(circle({ex + 2, 162}, 9));
    ink.push_back(arcPath({ex - 1, 159}, 4.5, 4.5, 100, 190));
    ink.push_back(arcPath({ex, 140}, 22, 14, 50, 130));
  }
  // Rosy cheeks.
  for (double cx : {mid - 50.0, mid + 50.0}) {
    for (int i = -1; i <= 1; ++i) ink.push_back(segment({cx + i * 7 - 4, 212}, {cx + i * 7 + 3, 202}));
  }
  // Bolts beside the grin and shading down the head's right side.
  ink.push_back(circle({headLeft + 9, lipY - 9}, 4));
  ink.push_back(circle({headRight - 9, lipY - 9}, 4));
  add(ink, shade(headRegion, headRight - 13, headTop + 30, headRight - 3, lipY - 22, 8));

  // Neck rings, below the jaw's lowest reach (y 355 when fully open).
  ink.push_back(segment({mid - 18, 358}, {mid - 18, 378}));
  ink.push_back(segment({mid + 18, 358}, {mid + 18, 378}));
  ink.push_back(arcPath({mid, 362}, 22, 5, 0, -180));
  ink.push_back(arcPath({mid, 371}, 22, 5, 0, -180));

  // Torso with an equaliser panel, buttons, a slider and rivets.
  const double tl = 240, tr = 355, tt = 378, tb = 552;
  ink.push_back(roundedRect(tl, tt, tr, tb, 18));
  const Paths torso = {roundedRect(tl, tt, tr, tb, 18)};
  ink.push_back(roundedRect(mid - 40, 400, mid + 40, 470, 8));
  const double bars[] = {22, 38, 30, 50, 34, 44, 26, 16};
  for (int i = 0; i < 8; ++i) {
    const double x = mid - 33 + i * 8.6;
    ink.push_back(polygon({{x, 464}, {x, 464 - bars[i]}, {x + 5.6, 464 - bars[i]}, {x + 5.6, 464}}, false));
  }
  for (int i = -1; i <= 1; ++i) ink.push_back(circle({mid + i * 24, 492}, 8));
  ink.push_back(segment({mid - 34, 518}, {mid + 34, 518}));
  ink.push_back(roundedRect(mid + 4, 512, mid + 16, 524, 3));
  for (Pt r : {Pt{tl + 10, tt + 10}, Pt{tr - 10, tt + 10}, Pt{tl + 10, tb - 10}, Pt{tr - 10, tb - 10}}) {
    ink.push_back(circle(r, 3));
  }
  add(ink, shade(torso, tr - 12, tt + 24, tr - 3, tb - 22, 8));

  // The right arm (on the viewer's right) hangs down, ending in a gripper.
  ink.push_back(circle({tr + 3, 396}, 11));
  add(ink, tube({{tr + 9, 406}, {366, 470}}, 6));
  ink.push_back(circle({366, 477}, 7));
  add(ink, tube({{366, 484}, {367, 532}}, 6));
  ink.push_back(circle({367, 541}, 8));

  // The left arm holds the microphone up beside the face.
  ink.push_back(circle({tl - 3, 396}, 11));
  add(ink, tube({{tl - 10, 404}, {214, 418}, {196, 432}}, 6.5));
  ink.push_back(circle({192, 434}, 8));
  add(ink, tube({{188, 426}, {186, 390}, {189, 352}}, 6.5));
  ink.push_back(ellipse({190, 340}, 12, 10));
  // Microphone: tapered handle, band, and a round head with a grille.
  ink.push_back(polygon({{185, 350}, {194, 350}, {201, 292}, {189, 292}}));
  ink.push_back(roundedRect(184, 284, 206, 293, 3));
  const Pt micHead{195, 266};
  ink.push_back(circle(micHead, 17));
  const Paths micRegion = {circle(micHead, 17)};
  add(ink, hatch(micRegion, 45, 7));
  add(ink, hatch(micRegion, -45, 7));
  // Its cable loops down to the floor.
  pen.moveTo({186, 351}).cubicTo({150, 356}, {104, 400}, {100, 470}).cubicTo({96, 540}, {150, 570}, {120, 610});
  pen.cubicTo({100, 636}, {40, 630}, {12, 634});
  add(ink, pen.take());

  // Legs and feet, standing on the bottom edge.
  for (double lx : {mid - 24.0, mid + 24.0}) {
    ink.push_back(segment({lx - 10, tb}, {lx - 10, 604}));
    ink.push_back(segment({lx + 10, tb}, {lx + 10, 604}));
    ink.push_back(arcPath({lx, 578}, 12, 4, 0, -180));
    ink.push_back(roundedRect(lx - 24 + (lx < mid ? -3 : 3), 604, lx + 24 + (lx < mid ? -3 : 3), 632, 10));
  }
  ink.push_back(segment({226, 636}, {370, 636}));

  GeneratedDrawing d;
  d.path = "overlay/rob.smart";
  d.what = "robot host with microphone; mouth opening for the jaw";
  d.width = canvas::robotW;
  d.height = canvas::robotH;
  d.parts = {toPixelPart(ink, 4.0, d.width, d.height)};
  return d;
}

GeneratedDrawing makeJaw() {
  // Drawn in robot canvas pixels, then carried onto the jaw canvas.
  Paths ink;
  const double mid = (headLeft + headRight) / 2;
  const double top = 251.5, gum = top + 13;
  Pen pen;
  pen.moveTo({headLeft + 3, top}).lineTo({headRight - 3, top}).lineTo({headRight - 8, 306});
  pen.cubicTo({headRight - 14, 336}, {mid + 40, 344}, {mid, 344});
  pen.cubicTo({mid - 40, 344}, {headLeft + 14, 336}, {headLeft + 8, 306}).close();
  add(ink, pen.take());
  const Paths jawRegion = {ink.front()};
  // Lower teeth under the upper ones.
  ink.push_back(polygon({{teethLeft, top}, {teethLeft, gum}, {teethRight, gum}, {teethRight, top}}, false));
  for (int i = 1; i < teethCount; ++i) ink.push_back(segment({toothDivider(i), top}, {toothDivider(i), gum}));
  // Hinge bolts, a chin bolt and shading on the right.
  ink.push_back(circle({headLeft + 13, top + 16}, 5));
  ink.push_back(circle({headRight - 13, top + 16}, 5));
  ink.push_back(circle({mid, 326}, 4));
  const Paths box = {polygon({{mid + 42, gum + 8}, {headRight, gum + 8}, {headRight, 346}, {mid + 42, 346}})};
  add(ink, clipPaths(hatch(box, 60, 8), [&](Pt p) { return insideOutlines(jawRegion, p) && p.x > mid + 44; }));

  Paths onJaw;
  for (const Path& p : ink) {
    Path q;
    for (Pt r : p) q.push_back(robotToJaw(r));
    onJaw.push_back(q);
  }
  GeneratedDrawing d;
  d.path = "overlay/jaw.smart";
  d.what = "the robot's lower jaw with its teeth";
  d.width = canvas::jawW;
  d.height = canvas::jawH;
  d.parts = {toPixelPart(onJaw, 3.0, d.width, d.height)};
  return d;
}
