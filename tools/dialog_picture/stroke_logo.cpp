// Letter skeletons in a unit box (x right, y up; widths vary per letter), curves as short
// segments.
#include "stroke_logo.h"

#include <cmath>
#include <numbers>

namespace {

// One glyph: its strokes in the unit box with y up, and its advance width in letter heights before
// logoSkeleton adds weight and spacing.
struct Letter {
  float width;  // in letter heights
  std::vector<Polyline> strokes;
};

// Quarter turns of an ellipse from angle a0 to a1 (radians), as points.
Polyline arc(Point centre, float rx, float ry, float a0, float a1) {
  Polyline points;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    // Angles run from a0 to a1 inclusive in 24 equal steps, so a1 < a0 walks clockwise, as the R's
    // bowl does down its right side.
    const float a = a0 + (a1 - a0) * i / steps;
    points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return points;
}

// The joined line runs straight from a's last point to b's first, which gives the O its straight
// sides between the corner arcs.
Polyline join(Polyline a, const Polyline& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr float pi = std::numbers::pi_v<float>;

std::vector<Letter> vorlund() {
  // A rounded box for O: straight sides with quarter-circle corners.
  const float r = 0.22f;
  const float ow = 0.62f;
  Polyline o = arc({ow - r, 1 - r}, r, r, 0, pi / 2);
  o = join(o, arc({r, 1 - r}, r, r, pi / 2, pi));
  o = join(o, arc({r, r}, r, r, pi, 1.5f * pi));
  o = join(o, arc({ow - r, r}, r, r, 1.5f * pi, 2 * pi));
  // Repeating the first point closes the O.
  o.push_back(o.front());

  const Polyline rBowl = join(Polyline{{0, 1}, {0.3f, 1}}, join(arc({0.3f, 0.76f}, 0.26f, 0.24f, pi / 2, -pi / 2),
                                                               Polyline{{0, 0.52f}}));
  const Polyline uShape = join(join(Polyline{{0, 1}}, arc({0.28f, 0.28f}, 0.28f, 0.28f, pi, 2 * pi)), Polyline{{0.56f, 1}});
  const Polyline dShape = join(join(Polyline{{0, 0}, {0, 1}, {0.26f, 1}}, arc({0.26f, 0.5f}, 0.34f, 0.5f, pi / 2, -pi / 2)),
                               Polyline{{0, 0}});
  return {
      {0.62f, {{{0, 1}, {0.31f, 0}, {0.62f, 1}}}},
      {ow, {o}},
      {0.56f, {{{0, 0}, {0, 1}}, rBowl, {{0.26f, 0.52f}, {0.56f, 0}}}},
      {0.46f, {{{0, 1}, {0, 0}, {0.46f, 0}}}},
      {0.56f, {uShape}},
      {0.56f, {{{0, 0}, {0, 1}, {0.56f, 0}, {0.56f, 1}}}},
      {0.6f, {dShape}},
  };
}

}  // namespace

std::vector<Polyline> logoSkeleton(const LogoPlacement& placement) {
  std::vector<Polyline> lines;
  float x = placement.origin.x;
  const float h = placement.letterHeight;
  for (const Letter& letter : vorlund()) {
    for (const Polyline& stroke : letter.strokes) {
      Polyline line;
      for (Point p : stroke) {
        const float py = p.y * h;
        // Pixel y grows downward, so heights are subtracted from origin.y. Each point also shifts
        // right by slant times its height, which leans the tops forward.
        line.push_back({x + p.x * h + placement.slant * py, placement.origin.y - py});
      }
      lines.push_back(line);
    }
    // One weight covers this letter's outline past its right edge and one covers the next letter's
    // outline past its left edge. For example, height 100, width 0.62, weight 8 and spacing 10
    // advance 88 pixels.
    x += letter.width * h + 2 * placement.weight + placement.spacing;
  }
  return lines;
}
