// The intro flip-book: 27 pictures of a sunrise over a mountain lake that build up from
// a horizon and a few stars to a rich landscape with the group's name in the sky. Every
// picture is complete in itself; lines that stay from picture to picture are redrawn
// with a slight boil of their own, as in a hand-drawn flip-book.
//
// Timeline by picture k (0..26): horizon and stars first; mountains drawn left to right;
// the sun rises behind them while the stars go out; lake shore, clouds, trees, rays and
// reflections; birds crossing; hatching, grass and a sailboat; a cabin with smoke; the
// name written letter by letter in the last pictures.
#include <algorithm>
#include <cmath>

#include "tools/drawing_generator/drawings.h"
#include "tools/drawing_generator/overlay_fit.h"
#include "tools/drawing_generator/stroke_font.h"

namespace {

constexpr int pictures = 27;
constexpr double horizonY = 318, left = 14, right = 626;

// 0 before picture `from`, 1 from picture `to` on, growing evenly in between.
double grow(int k, int from, int to) {
  if (k < from) return 0;
  if (k >= to) return 1;
  return static_cast<double>(k - from + 1) / (to - from + 1);
}

void add(Paths& to, const Paths& more) { to.insert(to.end(), more.begin(), more.end()); }

// The mountain ridge, left to right.
const Path& ridge() {
  static const Path r = {{left, horizonY}, {58, 272}, {108, 206}, {138, 228}, {190, 158}, {238, 234}, {272, 214},
                         {316, 262}, {356, 296}, {420, 292}, {478, 306}, {522, 258}, {566, 220}, {598, 246},
                         {right, 276}};
  return r;
}

double ridgeY(double x) {
  const Path& r = ridge();
  for (size_t i = 1; i < r.size(); ++i) {
    if (x <= r[i].x) return r[i - 1].y + (r[i].y - r[i - 1].y) * (x - r[i - 1].x) / (r[i].x - r[i - 1].x);
  }
  return r.back().y;
}

// Sky: above the ridge (or above the horizon beyond the ridge's ends).
bool inSky(Pt p) { return p.y < (p.x < left || p.x > right ? horizonY : ridgeY(p.x)) - 1.5; }

Paths mountainsRegion() {
  Path region = ridge();
  region.push_back({right, horizonY});
  region.push_back({left, horizonY});
  return {region};
}

Pt sunCentre(int k) { return {452, 372 - 158 * grow(k, 2, 26)}; }
constexpr double sunR = 44;

Path shore() {
  Path p;
  for (double x = left; x <= right; x += 4) p.push_back({x, 382 + 6 * std::sin(x / 70.0) + 3 * std::sin(x / 23.0 + 1)});
  return p;
}

// A four-pointed sparkle in one stroke.
Paths star(Pt c, double r) {
  Path p;
  for (int i = 0; i <= 8; ++i) {
    const double a = radians(90 + 45 * i), d = (i % 2 == 0) ? r : r * 0.28;
    p.push_back({c.x + d * std::cos(a), c.y - d * std::sin(a)});
  }
  return {p};
}

// A pine: a trunk and a crown of drooping tiers, grown upward by `fraction`. The crown's
// outline is returned second, closed, so it can hide what lies behind it.
Paths pineTree(Pt base, double h, double fraction) {
  Paths out;
  const double grown = h * fraction;
  if (grown < 6) return out;
  const double trunk = grown * 0.14, width = grown * 0.3;
  out.push_back({{base.x - 2, base.y}, {base.x - 2, base.y - trunk}});
  out.push_back({{base.x + 2, base.y}, {base.x + 2, base.y - trunk}});
  const int tiers = 4;
  const double crownBottom = base.y - trunk, tier = (grown - trunk) / (tiers + 0.6);
  Path leftSide, rightSide;
  for (int t = 0; t < tiers; ++t) {
    const double w = width * (1.0 - 0.2 * t), y = crownBottom - t * tier;
    leftSide.push_back({base.x - w, y});
    leftSide.push_back({base.x - w * 0.42, y - tier * 1.25});
    rightSide.push_back({base.x + w, y});
    rightSide.push_back({base.x + w * 0.42, y - tier * 1.25});
  }
  // Branch lines inside each tier.
  for (int t = 0; t < tiers; ++t) {
    const double w = width * (1.0 - 0.2 * t), y = crownBottom - t * tier;
    for (double side : {-1.0, 1.0}) {
      out.push_back({{base.x + side * w * 0.12, y - tier * 0.75}, {base.x + side * w * 0.62, y - tier * 0.12}});
    }
  }
  Path crown{{base.x - 2, crownBottom}};
  crown.insert(crown.end(), leftSide.begin(), leftSide.end());
  crown.push_back({base.x, crownBottom - grown + trunk});
  crown.insert(crown.end(), rightSide.rbegin(), rightSide.rend());
  crown.push_back({base.x + 2, crownBottom});
  crown.push_back(crown.front());
  out.push_back(crown);
  return out;
}

// A cumulus: round humps over a flat base, the middle ones tallest.
Path cloud(Pt c, double w, double fraction) {
  const int humps = 4;
  const double step = w / humps;
  Pen pen;
  pen.moveTo({c.x - w / 2, c.y});
  for (int i = 0; i < humps; ++i) {
    const Pt a{c.x - w / 2 + step * i, c.y - (i == 0 ? 0 : step * 0.3)};
    const Pt b{c.x - w / 2 + step * (i + 1), c.y - (i + 1 == humps ? 0 : step * 0.3)};
    const double lift = step * ((i == 1 || i == 2) ? 1.15 : 0.75);
    pen.cubicTo(a + Pt{-step * 0.1, -lift}, b + Pt{step * 0.1, -lift}, b);
  }
  pen.quadTo({c.x, c.y + step * 0.12}, {c.x - w / 2, c.y});
  return partialPath(pen.take().front(), fraction);
}

Paths bird(Pt c, double s, int k) {
  // Wings up and down on alternate pictures.
  const double lift = (k % 2 == 0) ? -0.55 : -0.15;
  Pen pen;
  pen.moveTo({c.x - s, c.y + s * lift}).quadTo({c.x - s * 0.4, c.y - s * 0.25}, c);
  pen.quadTo({c.x + s * 0.4, c.y - s * 0.25}, {c.x + s, c.y + s * lift});
  return pen.take();
}

Paths picture(int k) {
  Paths back;   // sky, mountains and lake: hidden behind the trees and the cabin
  Paths front;  // trees, cabin, smoke, grass
  Paths hiders;
  Rng rng(4242 + 31 * static_cast<std::uint32_t>(k));  // changes per picture: glitter, ripples, boil

  // Horizon, drawn out from the left over the first two pictures.
  back.push_back(partialPath(segment({left, horizonY}, {right, horizonY}), k == 0 ? 0.4 : 1.0));

  // Stars, going out one by one as the sun comes up.
  const Pt stars[] = {{70, 128}, {214, 36}, {360, 84}, {520, 40}, {604, 128}, {290, 170}, {150, 150}, {430, 126}};
  const int starsLit = std::max(0, std::min(8, 5 + k) - std::max(0, k - 4));
  for (int i = 0; i < starsLit; ++i) add(back, star(stars[i], 4 + (i % 3)));

  // Mountains, drawn left to right, and snow on the three high peaks.
  if (k >= 1) back.push_back(partialPath(ridge(), grow(k, 1, 5)));
  const Pt peaks[] = {{190, 158}, {108, 206}, {566, 220}};
  for (int i = 0; i < 3; ++i) {
    const double f = grow(k, 5 + i, 6 + i);
    if (f <= 0) continue;
    const Pt p = peaks[i];
    const double d = i == 0 ? 34 : 26;
    const double xl = p.x - d * 0.75, xr = p.x + d * 0.7;
    back.push_back(partialPath({{xl, ridgeY(xl)}, {xl + (p.x - xl) * 0.4, p.y + d - 6}, {p.x - 5, p.y + d + 2},
                                {p.x + 4, p.y + d - 8}, {xr - 6, p.y + d}, {xr, ridgeY(xr)}},
                               f));
  }
  // Shading on the slopes away from the sun, spreading left to right.
  if (k >= 11) {
    const double reach = left + (right - left) * grow(k, 11, 17);
    const Paths region = mountainsRegion();
    for (const Path& h : hatch(region, 64, 7, 0)) {
      add(back, clipPath(h, [&](Pt p) {
            if (p.x > reach || p.y > horizonY - 3 || p.y < ridgeY(p.x) + 4) return false;
            // Only where the ridge climbs to the right: the slope facing away from the sun.
            const double slope = ridgeY(p.x + 3) - ridgeY(p.x - 3);
            return slope < 0 && p.y < ridgeY(p.x) + 70;
          }));
    }
  }

  // Clouds drift to the right, in front of the sun's rays.
  Paths clouds;
  if (k >= 4) clouds.push_back(cloud({300 + 2.0 * k, 124}, 116, grow(k, 4, 5)));
  if (k >= 6) clouds.push_back(cloud({560 + 1.0 * k, 76}, 80, grow(k, 6, 7)));
  add(back, clouds);
  if (k >= 19) {
    // Shading under the humps.
    for (const Pt c : {Pt{300 + 2.0 * k, 124}, Pt{560 + 1.0 * k, 76}}) {
      const double w = c.y > 100 ? 116 : 80;
      for (int i = 0; i < 3; ++i) back.push_back(arcPath({c.x - w * 0.22 + i * w * 0.22, c.y - w * 0.08}, w * 0.12, w * 0.07, 200, 330));
    }
  }
  auto inOpenSky = [&](Pt p) { return inSky(p) && !insideOutlines(clouds, p); };

  // The sun rising behind the mountains, then its rays, an inner ring and a halo.
  const Pt sun = sunCentre(k);
  if (k >= 2) add(back, clipPath(circle(sun, sunR), inSky));
  if (k >= 9) {
    const double reach = 10 + 40 * grow(k, 9, 17);
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
      const double a = radians(i * 360.0 / rays + 3 * k);
      const double r0 = sunR + 9, r1 = r0 + reach * (i % 2 ? 0.6 : 1.0);
      add(back, clipPath(segment(sun + Pt{r0 * std::cos(a), -r0 * std::sin(a)}, sun + Pt{r1 * std::cos(a), -r1 * std::sin(a)}),
                         inOpenSky));
    }
  }
  if (k >= 12) add(back, clipPath(circle(sun, sunR - 9), inSky));
  if (k >= 20) {
    for (int i = 0; i < 3; ++i) {
      const double r = sunR - 18 - 7 * i;
      if (r > 6) add(back, clipPath(arcPath(sun, r, r, 100 + 20 * i, 170 + 10 * i), inSky));
    }
  }


  // Birds cross the sky, flapping.
  if (k >= 8) {
    for (int i = 0; i < 4; ++i) {
      const Pt c{30 + 13.0 * (k - 8) + 34 * i, 214 - 12.0 * i - 1.5 * (k - 8) + (i % 2) * 10};
      add(back, bird(c, 9 - i, k + i));
    }
  }

  // Lake: the shore, the sun's glitter path and ripples.
  if (k >= 3) back.push_back(partialPath(shore(), grow(k, 3, 4)));
  if (k >= 8) {
    const int rows = static_cast<int>(3 + 5 * grow(k, 8, 14));
    const double rise = grow(k, 2, 26);
    for (int i = 0; i < rows; ++i) {
      const double y = horizonY + 6 + i * 7;
      const double half = (sunR + 6) * (1.0 - 0.1 * i) * (0.5 + 0.5 * rise);
      const double jitter = rng.range(-5, 5);
      back.push_back(segment({sun.x - half + jitter, y}, {sun.x - half * 0.25 + jitter, y}));
      back.push_back(segment({sun.x + half * 0.1 + jitter, y}, {sun.x + half + jitter, y}));
    }
  }
  if (k >= 13) {
    const int ripples = static_cast<int>(8 + 22 * grow(k, 13, 24));
    for (int i = 0; i < ripples; ++i) {
      const double x = rng.range(30, 610), y = rng.range(328, 372), w = rng.range(8, 20);
      if (std::abs(x - sun.x) < sunR + 16) continue;
      back.push_back(arcPath({x, y + w * 0.8}, w, w * 0.8, 62, 118));
    }
  }

  // Trees on both shores grow one after another, the nearer ones larger.
  const struct {
    double x, y, h;
  } trees[] = {{118, 438, 92}, {56, 462, 140}, {92, 472, 118}, {178, 466, 104}, {604, 464, 118}, {148, 474, 70}};
  for (int i = 0; i < 6; ++i) {
    const double f = grow(k, 7 + i, 9 + i);
    if (f <= 0) continue;
    const Paths tree = pineTree({trees[i].x, trees[i].y}, trees[i].h, f);
    // Each tree hides what it stands in front of, the trees before it included.
    Paths visibleFront;
    for (const Path& p : front) add(visibleFront, clipPath(p, [&](Pt q) { return !insideOutlines({tree.back()}, q); }));
    front = visibleFront;
    add(front, tree);
    hiders.push_back(tree.back());
  }

  // A sailboat drifting across the lake, hiding the ripples behind it.
  if (k >= 15) {
    const double f = grow(k, 15, 16);
    const Pt b{186 + 4.0 * (k - 15), 356};
    const Path hull = polygon({{b.x - 20, b.y}, {b.x + 20, b.y}, {b.x + 13, b.y + 8}, {b.x - 13, b.y + 8}});
    const Path sail = polygon({{b.x + 2, b.y - 34}, {b.x + 2, b.y - 4}, {b.x + 21, b.y - 4}});
    const Path jib = polygon({{b.x - 2, b.y - 30}, {b.x - 2, b.y - 4}, {b.x - 15, b.y - 4}});
    for (const Path& p : {hull, sail, jib, segment({b.x, b.y}, {b.x, b.y - 38})}) front.push_back(partialPath(p, f));
    for (int i = 0; i < 3; ++i) {
      const double y = b.y + 12 + 5 * i, w = 16 - 4 * i + rng.range(-2, 2);
      front.push_back(segment({b.x - w, y}, {b.x + w * 0.7, y}));
    }
    hiders.push_back(polygon({{b.x - 21, b.y + 9}, {b.x - 21, b.y - 5}, {b.x - 15, b.y - 5}, {b.x - 2, b.y - 38},
                              {b.x + 2, b.y - 38}, {b.x + 22, b.y - 5}, {b.x + 21, b.y + 9}}));
  }

  // A cabin on the right shore with a lit window and, later, smoke.
  if (k >= 14) {
    const double f = grow(k, 14, 16);
    const Path walls = polygon({{470, 446}, {470, 404}, {546, 404}, {546, 446}}, false);
    const Path roof = polygon({{460, 407}, {508, 370}, {556, 407}}, true);
    for (const Path& p : {walls, roof, polygon({{528, 385}, {528, 366}, {538, 366}, {538, 393}}, false),
                          roundedRect(482, 414, 502, 432, 2), segment({492, 414}, {492, 432}), segment({482, 423}, {502, 423}),
                          polygon({{518, 446}, {518, 420}, {534, 420}, {534, 446}}, false)}) {
      front.push_back(partialPath(p, f));
    }
    hiders.push_back(polygon({{470, 446}, {470, 407}, {460, 407}, {508, 370}, {556, 407}, {546, 407}, {546, 446}}));
  }
  if (k >= 17) {
    // Log lines on the walls around the window and door, shingles on the roof.
    const double f = grow(k, 17, 19);
    for (double y = 411; y < 444; y += 7) {
      for (const Path& p : clipPath(segment({472, y}, {544, y}), [](Pt q) {
             return !(q.x > 479 && q.x < 505 && q.y > 411 && q.y < 435) && !(q.x > 515 && q.x < 537 && q.y > 417);
           })) {
        front.push_back(partialPath(p, f));
      }
    }
    const Paths roofArea = {polygon({{466, 403}, {508, 375}, {550, 403}})};
    for (const Path& p : hatch(roofArea, 0, 8, 2)) front.push_back(partialPath(p, f));
    // A footpath from the door to the bottom edge.
    Pen path;
    path.moveTo({518, 447}).cubicTo({510, 456}, {478, 460}, {470, 474});
    path.moveTo({534, 447}).cubicTo({530, 458}, {508, 466}, {504, 474});
    for (const Path& p : path.take()) front.push_back(partialPath(p, f));
  }
  if (k >= 18) {
    Pen pen;
    const double sway = 6 * std::sin(k * 0.9);
    pen.moveTo({533, 362}).cubicTo({524 + sway, 344}, {548 - sway, 330}, {538 + sway, 312});
    pen.cubicTo({530, 300}, {550 + sway, 288}, {546, 270.0 + 2 * (k % 2)});
    front.push_back(partialPath(pen.take().front(), grow(k, 18, 20)));
  }

  // Grass tufts along the near shore.
  if (k >= 10) {
    Rng grass(99);  // the same tufts in every picture; only their number grows
    const int tufts = static_cast<int>(10 + 30 * grow(k, 10, 22));
    for (int i = 0; i < tufts; ++i) {
      const double x = grass.range(200, 616), y = grass.range(404, 468), h = grass.range(7, 13);
      const double lean = grass.range(-3, 3);
      if (insideOutlines(hiders, {x, y - 4}) || (x > 455 && x < 560 && y < 452) || (x > 462 && x < 540 && y > 450)) continue;
      for (int b = -1; b <= 1; ++b) front.push_back({{x + b * 3, y}, {x + b * 5 + lean, y - h * (b == 0 ? 1.0 : 0.7)}});
    }
  }

  // The name, written one letter per picture, and a swash under it at the end.
  const std::string name = "VORLUND";
  const int letters = std::clamp(k - 18, 0, 7);
  if (letters > 0) {
    LetteringStyle style;
    style.capHeight = 40;
    style.tracking = 2.6;
    Rng pen(7);  // the lettering keeps its shape while it is written
    const double x0 = 40, baseline = 84;
    const double limit = x0 + letteringWidth(name.substr(0, letters), style) + 2;
    for (const Path& p : letterLine(name, x0, baseline, style, pen)) {
      bool written = true;
      for (Pt q : p) written = written && q.x <= limit;
      if (written) back.push_back(p);
    }
    if (k >= 26) {
      Pen swash;
      swash.moveTo({x0 - 4, baseline + 14}).cubicTo({120, baseline + 22}, {220, baseline + 6},
                                                   {x0 + letteringWidth(name, style) + 10, baseline + 12});
      add(back, swash.take());
    }
  }

  // Whatever is behind the trees and the cabin stays hidden; then the boil: every line
  // of this picture wobbles its own way.
  Paths ink = clipPaths(back, [&](Pt p) { return !insideOutlines(hiders, p); });
  add(ink, front);
  Paths boiled;
  for (const Path& p : ink) {
    if (pathLength(p) < 3) continue;
    boiled.push_back(wobble(p, rng, 0.6, 60));
  }
  return boiled;
}

}  // namespace

GeneratedDrawing makeIntroAnimation() {
  GeneratedDrawing d;
  d.path = "intro_animation.smart";
  d.what = "intro flip-book: sunrise over a mountain lake, 27 pictures";
  d.width = canvas::introW;
  d.height = canvas::introH;
  for (int k = 0; k < pictures; ++k) d.parts.push_back(toPixelPart(picture(k), 4.5, d.width, d.height));
  return d;
}
