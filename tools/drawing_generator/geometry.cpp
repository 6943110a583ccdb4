// Path construction, flattening, hatching and sampling for the drawing generator.
#include "tools/drawing_generator/geometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

double length(Pt a) { return std::sqrt(a.x * a.x + a.y * a.y); }
Pt lerp(Pt a, Pt b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

namespace {

// Curves are flattened to about half-pixel pieces; sampling for the file comes later.
constexpr double flatStep = 0.5;

// Angles count with y up: the rotated point's y is subtracted from c.y, so 90 degrees lands
// directly above the centre on the y-down canvas.
Pt arcPoint(Pt c, double rx, double ry, double degrees, double rotation) {
  const double a = radians(degrees), r = radians(rotation);
  const double u = rx * std::cos(a), v = ry * std::sin(a);
  return {c.x + u * std::cos(r) - v * std::sin(r), c.y - (u * std::sin(r) + v * std::cos(r))};
}

}  // namespace

// ---------------------------------------------------------------------------- Pen

void Pen::append(Pt p) {
  // With no open stroke the point starts a new path, so a lineTo or curve with nothing before it
  // begins its own stroke.
  if (!open_) {
    paths_.push_back({});
    open_ = true;
  }
  Path& path = paths_.back();
  // A point within 1e-9 of the last is dropped, so a curve whose first point equals the pen
  // position adds no zero-length segment.
  if (!path.empty() && length(path.back() - p) < 1e-9) return;
  path.push_back(p);
}

Pen& Pen::moveTo(Pt p) {
  // Clearing open_ first forces append to start a new path. Two moveTo calls in a row leave a
  // one-point path, which take still returns.
  open_ = false;
  append(p);
  return *this;
}

Pen& Pen::lineTo(Pt p) {
  append(p);
  return *this;
}

Pen& Pen::quadTo(Pt control, Pt end) {
  const Pt start = open_ ? paths_.back().back() : control;
  // Raises the quadratic to a cubic: each inner control lies two thirds of the way from an end
  // toward the quadratic control. Start (0,0), control (3,0) and end (3,3) give controls (2,0) and
  // (3,1).
  return cubicTo(start + (control - start) * (2.0 / 3.0), end + (control - end) * (2.0 / 3.0), end);
}

Pen& Pen::cubicTo(Pt c1, Pt c2, Pt end) {
  const Pt start = open_ ? paths_.back().back() : c1;
  const Path curve = cubic(start, c1, c2, end);
  for (Pt p : curve) append(p);
  return *this;
}

Pen& Pen::arc(Pt centre, double rx, double ry, double a0, double a1, double rotation) {
  for (Pt p : arcPath(centre, rx, ry, a0, a1, rotation)) append(p);
  return *this;
}

Pen& Pen::close() {
  if (open_ && !paths_.back().empty()) append(paths_.back().front());
  return *this;
}

Pen& Pen::lift() {
  open_ = false;
  return *this;
}

Paths Pen::take() {
  Paths out;
  for (Path& p : paths_) {
    if (!p.empty()) out.push_back(std::move(p));
  }
  paths_.clear();
  open_ = false;
  return out;
}

Paths parsePathText(const std::string& text, Pt offset, double scale) {
  Pen pen;
  auto P = [&](double x, double y) { return Pt{offset.x + x * scale, offset.y + y * scale}; };
  const char* c = text.c_str();
  auto skipSpace = [&] {
    while (*c == ' ' || *c == ',' || *c == '\t' || *c == '\n') ++c;
  };
  for (skipSpace(); *c; skipSpace()) {
    const char command = *c++;
    double v[6] = {};
    auto read = [&](int n) {
      for (int i = 0; i < n; ++i) {
        skipSpace();
        char* end = nullptr;
        v[i] = std::strtod(c, &end);
        if (end == c) throw std::runtime_error(std::string("path text: missing number after ") + command + " in " + text);
        c = end;
      }
    };
    switch (command) {
      case 'M':
        read(2);
        pen.moveTo(P(v[0], v[1]));
        break;
      case 'L':
        read(2);
        pen.lineTo(P(v[0], v[1]));
        break;
      case 'Q':
        read(4);
        pen.quadTo(P(v[0], v[1]), P(v[2], v[3]));
        break;
      case 'C':
        read(6);
        pen.cubicTo(P(v[0], v[1]), P(v[2], v[3]), P(v[4], v[5]));
        break;
      case 'E':
        read(6);
        pen.arc(P(v[0], v[1]), v[2] * scale, v[3] * scale, v[4], v[5]);
        break;
      case 'Z':
        pen.close();
        break;
      case 'U':
        pen.lift();
        break;
      default:
        throw std::runtime_error(std::string("path text: unknown command ") + command + " in " + text);
    }
  }
  return pen.take();
}

// ---------------------------------------------------------------------------- Shapes

Path segment(Pt a, Pt b) { return {a, b}; }

Path arcPath(Pt centre, double rx, double ry, double a0, double a1, double rotation) {
  const double sweep = std::abs(a1 - a0);
  // Uses enough segments to keep each one near flatStep along the larger radius, with at least 6:
  // radius 10 over 90 degrees gives ceil(31.4) = 32.
  const int n = std::max(6, static_cast<int>(std::ceil(radians(sweep) * std::max(rx, ry) / flatStep)));
  Path path;
  for (int i = 0; i <= n; ++i) path.push_back(arcPoint(centre, rx, ry, a0 + (a1 - a0) * i / n, rotation));
  return path;
}

Path ellipse(Pt centre, double rx, double ry, double rotation) { return arcPath(centre, rx, ry, 0, 360, rotation); }
Path circle(Pt centre, double r) { return ellipse(centre, r, r); }

Path cubic(Pt p0, Pt p1, Pt p2, Pt p3) {
  // The control polygon is at least as long as the curve, so pieces stay under half a pixel; a
  // hull of 10 gives 20 pieces.
  const double hull = length(p1 - p0) + length(p2 - p1) + length(p3 - p2);
  const int n = std::max(4, static_cast<int>(std::ceil(hull / flatStep)));
  Path path;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, s = 1 - t;
    path.push_back(p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t));
  }
  return path;
}

Path roundedRect(double x0, double y0, double x1, double y1, double r) {
  Pen pen;
  // The edges run clockwise on screen from the top edge. The last arc ends at 90 degrees, back at
  // the start point, so the path comes out closed.
  pen.moveTo({x0 + r, y0}).lineTo({x1 - r, y0});
  pen.arc({x1 - r, y0 + r}, r, r, 90, 0).lineTo({x1, y1 - r});
  pen.arc({x1 - r, y1 - r}, r, r, 0, -90).lineTo({x0 + r, y1});
  pen.arc({x0 + r, y1 - r}, r, r, -90, -180).lineTo({x0, y0 + r});
  pen.arc({x0 + r, y0 + r}, r, r, 180, 90);
  return pen.take().front();
}

Path polygon(const std::vector<Pt>& corners, bool closed) {
  Path path = corners;
  if (closed && !corners.empty()) path.push_back(corners.front());
  return path;
}

// ---------------------------------------------------------------------------- Transforms

Affine Affine::scale(double sx, double sy, Pt about) {
  // The offsets keep `about` fixed: sx * about.x + e equals about.x.
  return {sx, 0, 0, sy, about.x - sx * about.x, about.y - sy * about.y};
}

Affine Affine::rotate(double degrees, Pt about) {
  // Positive angles turn counter-clockwise on screen (y down).
  const double r = radians(degrees), c = std::cos(r), s = std::sin(r);
  // In y-down pixels this turns (1, 0) at 90 degrees into (0, -1), which points up, so positive
  // angles turn counter-clockwise on screen.
  Affine m{c, s, -s, c, 0, 0};
  m.e = about.x - (m.a * about.x + m.b * about.y);
  m.f = about.y - (m.c * about.x + m.d * about.y);
  return m;
}

Affine Affine::shearX(double k, double aboutY) { return {1, k, 0, 1, -k * aboutY, 0}; }

Affine Affine::then(const Affine& n) const {
  return {n.a * a + n.b * c, n.a * b + n.b * d, n.c * a + n.d * c, n.c * b + n.d * d, n.a * e + n.b * f + n.e,
          n.c * e + n.d * f + n.f};
}

Path transform(const Path& path, const Affine& m) {
  Path out;
  out.reserve(path.size());
  for (Pt p : path) out.push_back(m.apply(p));
  return out;
}

Paths transform(const Paths& paths, const Affine& m) {
  Paths out;
  for (const Path& p : paths) out.push_back(transform(p, m));
  return out;
}

// ---------------------------------------------------------------------------- Regions

bool insideOutlines(const Paths& outlines, Pt p) {
  bool inside = false;
  for (const Path& poly : outlines) {
    // Casts a ray toward +x and tests every outline at once, so a hole drawn inside another
    // outline flips back to outside. The half-open y test counts a vertex on the ray once.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const Pt a = poly[i], b = poly[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  return inside;
}

Paths hatch(const Paths& outlines, double angleDegrees, double spacing, double phase) {
  // Turn the outlines so the hatch runs horizontally, cut scanlines, turn the pieces back.
  const Affine toFlat = Affine::rotate(-angleDegrees);
  const Affine back = Affine::rotate(angleDegrees);
  const Paths flat = transform(outlines, toFlat);
  double minY = 1e30, maxY = -1e30;
  for (const Path& p : flat) {
    for (Pt q : p) minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  Paths out;
  // Lines sit at phase plus multiples of spacing, the first at or below minY: minY 13, spacing 5
  // and phase 1 give 11.
  const double start = std::floor((minY - phase) / spacing) * spacing + phase;
  for (double y = start; y <= maxY; y += spacing) {
    std::vector<double> xs;
    for (const Path& poly : flat) {
      for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt a = poly[j], b = poly[i];
        // Uses the same half-open rule as insideOutlines; the sorted crossings pair up into inside
        // spans by the even-odd rule.
        if ((a.y <= y) != (b.y <= y)) xs.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      if (xs[k + 1] - xs[k] < 1.0) continue;
      out.push_back(transform(Path{{xs[k], y}, {xs[k + 1], y}}, back));
    }
  }
  return out;
}

// Samples each segment at most step apart and tests keep at each sample. A rejected sample ends
// the kept run, and runs of a single sample are dropped, so cuts fall on samples rather than on
// the exact boundary.
Paths clipPath(const Path& path, const std::function<bool(Pt)>& keep, double step) {
  Paths out;
  Path current;
  auto visit = [&](Pt p) {
    if (keep(p)) {
      current.push_back(p);
    } else if (!current.empty()) {
      if (current.size() > 1) out.push_back(std::move(current));
      current.clear();
    }
  };
  if (path.empty()) return out;
  visit(path.front());
  for (size_t i = 1; i < path.size(); ++i) {
    const double d = length(path[i] - path[i - 1]);
    // A segment of 1.2 with step 0.5 gets 3 samples, 0.4 apart; its start was already tested as
    // the previous segment's end.
    const int n = std::max(1, static_cast<int>(std::ceil(d / step)));
    for (int k = 1; k <= n; ++k) visit(lerp(path[i - 1], path[i], static_cast<double>(k) / n));
  }
  if (current.size() > 1) out.push_back(std::move(current));
  return out;
}

Paths clipPaths(const Paths& paths, const std::function<bool(Pt)>& keep, double step) {
  Paths out;
  for (const Path& p : paths) {
    for (Path& piece : clipPath(p, keep, step)) out.push_back(std::move(piece));
  }
  return out;
}

double pathLength(const Path& path) {
  double total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += length(path[i] - path[i - 1]);
  return total;
}

Path partialPath(const Path& path, double fraction) {
  // A fraction of 1 or more returns the whole path; 0 or less, or an empty path, returns nothing.
  if (fraction >= 1.0) return path;
  Path out;
  if (path.empty() || fraction <= 0.0) return out;
  double left = pathLength(path) * fraction;
  out.push_back(path.front());
  for (size_t i = 1; i < path.size(); ++i) {
    const double d = length(path[i] - path[i - 1]);
    // The cut falls in this segment. For example, (0,0),(10,0),(10,10) at 0.75 has 15 to go,
    // passes the first segment with 5 left and stops at (10,5).
    if (d >= left) {
      out.push_back(lerp(path[i - 1], path[i], d > 0 ? left / d : 0));
      break;
    }
    left -= d;
    out.push_back(path[i]);
  }
  return out;
}

Path wobble(const Path& path, Rng& rng, double amount, double wavelength) {
  // The three phases are drawn first, so the generator advances by three draws even when the path
  // is returned unchanged.
  const double p1 = rng.range(0, 2 * pi), p2 = rng.range(0, 2 * pi), p3 = rng.range(0, 2 * pi);
  Path dense;
  // A keep that always holds never breaks the run, so this just resamples the path about 2 pixels
  // apart.
  for (const Path& piece : clipPath(path, [](Pt) { return true; }, 2.0)) dense.insert(dense.end(), piece.begin(), piece.end());
  if (dense.size() < 2) return path;
  Path out;
  double s = 0;
  for (size_t i = 0; i < dense.size(); ++i) {
    if (i > 0) s += length(dense[i] - dense[i - 1]);
    const Pt a = dense[i == 0 ? 0 : i - 1], b = dense[i + 1 < dense.size() ? i + 1 : i];
    Pt t = b - a;
    const double l = length(t);
    const Pt normal = l > 0 ? Pt{-t.y / l, t.x / l} : Pt{0, 0};
    const double w = 2 * pi * s / wavelength;
    // A main wave of one cycle per wavelength of arc length is added to a ripple 2.3 times faster;
    // weights 0.7 and 0.3 keep the offset within amount.
    const double offset = amount * (0.7 * std::sin(w + p1) + 0.3 * std::sin(2.3 * w + p2 + p3));
    out.push_back(dense[i] + normal * offset);
  }
  return out;
}

std::uint32_t Rng::next() {
  // Shifts 13, 17 and 5 on 32 bits. A nonzero state never turns zero, which is why the constructor
  // replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

double Rng::uniform() { return (next() >> 8) * (1.0 / 16777216.0); }

// ---------------------------------------------------------------------------- Sampling

PixelStroke toPixelStroke(const Path& path, double step, int width, int height) {
  PixelStroke out;
  if (path.empty()) return out;
  // Split at sharp corners so they survive the resampling.
  std::vector<size_t> breaks{0};
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    const Pt u = path[i] - path[i - 1], v = path[i + 1] - path[i];
    const double lu = length(u), lv = length(v);
    if (lu <= 0 || lv <= 0) continue;
    // A normalised dot product below cos 28 degrees means a turn sharper than 28 degrees; a right
    // angle, with cosine 0, breaks.
    if ((u.x * v.x + u.y * v.y) / (lu * lv) < std::cos(radians(28))) breaks.push_back(i);
  }
  breaks.push_back(path.size() - 1);

  auto put = [&](Pt p) {
    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    // Rounded points one pixel past an edge, such as -1 or width, are clamped onto the canvas;
    // anything further out throws.
    if (x < -1 || y < -1 || x > width || y > height) {
      throw std::runtime_error("point (" + std::to_string(x) + ", " + std::to_string(y) + ") lies off the " +
                               std::to_string(width) + "x" + std::to_string(height) + " canvas");
    }
    const PixelPoint q{std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)};
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  };
  // Each section's first point is the previous section's last, so only the very first point is put
  // here and k starts at 1.
  put(path.front());
  for (size_t b = 0; b + 1 < breaks.size(); ++b) {
    const Path section(path.begin() + breaks[b], path.begin() + breaks[b + 1] + 1);
    const double total = pathLength(section);
    // Targets are evenly spaced, so each section ends on its own last point and keeps the corner:
    // total 10 with step 3 gives n 3 and targets 3.33, 6.67 and 10.
    const int n = std::max(1, static_cast<int>(std::lround(total / step)));
    size_t i = 1;
    double walked = 0;
    for (int k = 1; k <= n; ++k) {
      const double target = total * k / n;
      // Advances i to the segment that holds target, keeping walked as the length before it; i
      // never passes the section's last segment.
      while (i < section.size() - 1 && walked + length(section[i] - section[i - 1]) < target) {
        walked += length(section[i] - section[i - 1]);
        ++i;
      }
      const double d = length(section[i] - section[i - 1]);
      put(lerp(section[i - 1], section[i], d > 0 ? std::clamp((target - walked) / d, 0.0, 1.0) : 1.0));
    }
  }
  return out;
}

PixelPart toPixelPart(const Paths& paths, double step, int width, int height) {
  PixelPart part;
  for (const Path& p : paths) {
    PixelStroke s = toPixelStroke(p, step, width, height);
    // A lone point draws nothing as a line strip; such specks are left out.
    if (s.size() >= 2) part.push_back(std::move(s));
  }
  return part;
}
