// Overlay composition on the CPU. The sizes, centres and the aspect rule mirror the
// overlay and the drawing vertex shader: a point p of a figure with size s and centre c
// lands at clip position ((p + c) with x divided by the window aspect) * s.
#include "tools/smart2png/overlay_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <vector>

#include "smart/smart_format.h"
#include "tools/smart2png/line_raster.h"
#include "tools/tool_files.h"

namespace {

struct Figure {
  std::string name;
  SmartGeometry geometry;
  float size = 1.0f;
  Vec2 centre;
  Rgb colour;
  float alpha = 1.0f;
  float lineWidth = 1.0f;
};

// The largest drawing file read, as the demo reads one: far more than a drawing within the
// limits takes.
constexpr std::uintmax_t drawingFileLimit = 64u << 20;
// Point-to-segment distances measured for how close a text comes to the television's lines;
// beyond this the measure is left out (the shipped figures take about 300000).
constexpr double nearestLineWork = 5e7;

bool readDrawing(const std::string& path, const std::string& name, Figure& figure) {
  std::vector<std::uint8_t> bytes;
  if (!tool_files::readRegularFile("smart2png", path, drawingFileLimit, bytes)) return false;
  figure.name = name;
  figure.geometry = parseSmartDrawing(bytes, path);
  if (!figure.geometry.warning.empty()) std::cerr << "smart2png: " << figure.geometry.warning << "\n";
  return !figure.geometry.parts.empty();
}

class Window {
 public:
  Window(int w, int h) : w_(static_cast<float>(w)), h_(static_cast<float>(h)) {}

  // Normalised drawing point -> window pixel (x right, y down).
  Vec2 toPixel(const Figure& f, Vec2 p) const {
    Vec2 v{p.x + f.centre.x, p.y + f.centre.y};
    if (w_ > h_) {
      v.x = v.x / (w_ / h_);
    } else {
      v.y = v.y / (h_ / w_);
    }
    const Vec2 clip{v.x * f.size, v.y * f.size};
    return {(clip.x + 1.0f) * 0.5f * w_, (1.0f - clip.y) * 0.5f * h_};
  }

  Vec2 toNormalised(const Figure& f, Vec2 pixel) const {
    Vec2 v{(pixel.x / w_) * 2.0f - 1.0f, 1.0f - (pixel.y / h_) * 2.0f};
    v = {v.x / f.size, v.y / f.size};
    if (w_ > h_) {
      v.x *= w_ / h_;
    } else {
      v.y *= h_ / w_;
    }
    return {v.x - f.centre.x, v.y - f.centre.y};
  }

 private:
  float w_, h_;
};

// Canvas pixel (fractional) <-> normalised drawing units, as the loader normalises.
Vec2 canvasToNormalised(const SmartGeometry& g, double x, double y) {
  const double ratio = g.width / g.height;
  double nx = x / g.width - 0.5, ny = (1.0 - y / g.height) - 0.5;
  if (ratio > 1.0) {
    ny /= ratio;
  } else {
    nx *= ratio;
  }
  return {static_cast<float>(nx), static_cast<float>(ny)};
}

Vec2 normalisedToCanvas(const SmartGeometry& g, Vec2 n) {
  const double ratio = g.width / g.height;
  double nx = n.x, ny = n.y;
  if (ratio > 1.0) {
    ny *= ratio;
  } else {
    nx /= ratio;
  }
  return {static_cast<float>((nx + 0.5) * g.width), static_cast<float>((0.5 - ny) * g.height)};
}

// Where canvas pixel (x, y) of `from` lands on the canvas of `onto`, both as placed.
Vec2 mapCanvas(const Window& window, const Figure& from, const Figure& onto, double x, double y) {
  const Vec2 pixel = window.toPixel(from, canvasToNormalised(from.geometry, x, y));
  return normalisedToCanvas(onto.geometry, window.toNormalised(onto, pixel));
}

void drawFigure(LineRaster& raster, const Window& window, const Figure& f, int part) {
  if (part < 0 || part >= static_cast<int>(f.geometry.parts.size())) return;
  raster.beginFigure();
  for (const StrokeRange& s : f.geometry.parts[part].strokes) {
    Vec2 previous = window.toPixel(f, f.geometry.points[s.first]);
    for (int i = 1; i < s.count; ++i) {
      const Vec2 next = window.toPixel(f, f.geometry.points[s.first + i]);
      raster.line(previous.x, previous.y, next.x, next.y, f.lineWidth);
      previous = next;
    }
  }
  raster.compose(f.colour, f.alpha);
}

// Ink bounds of a part in the canvas pixels of another figure.
void printInkBounds(const Window& window, const Figure& f, const Figure& onto, int part) {
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  const SmartPart& p = f.geometry.parts[part];
  for (int i = p.first; i < p.first + p.count; ++i) {
    const Vec2 c = normalisedToCanvas(onto.geometry, window.toNormalised(onto, window.toPixel(f, f.geometry.points[i])));
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  std::printf("  %s ink on the %s canvas: x %.1f..%.1f, y %.1f..%.1f\n", f.name.c_str(), onto.name.c_str(), minX, maxX,
              minY, maxY);
}

// How close a part's ink comes to another figure's lines, in the canvas pixels of the
// other figure: the least distance from any of its points to any segment of `onto`. A
// negative value when that would take more than nearestLineWork distances.
float nearestLine(const Window& window, const Figure& f, const Figure& onto, int part) {
  std::vector<Vec2> ink;
  const SmartPart& p = f.geometry.parts[part];
  if (static_cast<double>(p.count) * onto.geometry.parts[0].count > nearestLineWork) return -1.0f;
  for (int i = p.first; i < p.first + p.count; ++i) {
    ink.push_back(normalisedToCanvas(onto.geometry, window.toNormalised(onto, window.toPixel(f, f.geometry.points[i]))));
  }
  float nearest = std::numeric_limits<float>::max();
  for (const StrokeRange& s : onto.geometry.parts[0].strokes) {
    for (int i = s.first; i + 1 < s.first + s.count; ++i) {
      const Vec2 a = normalisedToCanvas(onto.geometry, onto.geometry.points[i]);
      const Vec2 b = normalisedToCanvas(onto.geometry, onto.geometry.points[i + 1]);
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float length2 = std::max(dx * dx + dy * dy, 1e-12f);
      for (const Vec2& q : ink) {
        const float t = std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / length2, 0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy)));
      }
    }
  }
  return nearest;
}

}  // namespace

bool writeOverlayPreview(const OverlayPreviewOptions& o, const std::string& outPath) {
  // Lines closer than this (television canvas pixels, about 7 window pixels at 1280 x 720)
  // read as touching.
  constexpr float minimumTextGap = 5.0f;
  const std::string dir = o.drawingsDir + "/overlay/";
  Figure robot, jaw, bubble, tv, intro;
  std::vector<Figure> texts(10);
  bool ok = readDrawing(dir + "rob.smart", "robot", robot) && readDrawing(dir + "jaw.smart", "jaw", jaw) &&
            readDrawing(dir + "bubble.smart", "bubble", bubble) && readDrawing(dir + "tv.smart", "tv", tv) &&
            readDrawing(o.drawingsDir + "/intro_animation.smart", "intro", intro);
  for (int k = 0; ok && k < 10; ++k) {
    ok = readDrawing(dir + "text" + std::to_string(k + 1) + ".smart", "text" + std::to_string(k + 1), texts[k]);
  }
  if (!ok) return false;

  // Sizes and centres as the overlay sets them, in single precision.
  const float rw = robot.geometry.width, rh = robot.geometry.height;
  robot.size = 1.0f;
  robot.centre = {1.03f / robot.size, -0.5f / robot.size};
  jaw.size = robot.size * 0.95f * (jaw.geometry.width / rw) * (rw / rh);
  const float jawX = 1.2f / jaw.size, jawY = -0.47f / jaw.size, jawTravel = -0.07f;
  bubble.size = robot.size * 1.45f * (bubble.geometry.width / rw) * (rw / rh);
  bubble.centre = {0.73f / bubble.size, 0.43f / bubble.size};
  tv.size = 2.6f;
  intro.size = 2.0f;
  for (Figure& t : texts) {
    t.size = robot.size * 0.95000005f * (bubble.geometry.width / rw) * (rw / rh);
    t.centre = {0.73f / t.size, 0.53f / t.size};
  }
  robot.colour = jaw.colour = {1.0f, 0.6f, 1.0f};
  bubble.colour = {1.0f, 0.9f, 1.0f};
  bubble.alpha = 0.92f;
  tv.colour = {0.7f, 0.8f, 0.4f};
  tv.alpha = 0.95f;
  intro.colour = {1.0f, 1.0f, 0.0f};
  for (Figure& t : texts) t.colour = tv.colour;
  // The demo's GL widths (0.6 to 1.6) come out near one pixel with smoothing.
  robot.lineWidth = jaw.lineWidth = bubble.lineWidth = 1.0f;
  tv.lineWidth = 1.1f;
  intro.lineWidth = 1.0f;
  for (Figure& t : texts) t.lineWidth = 1.6f;

  const Window window(o.windowWidth, o.windowHeight);
  jaw.centre = {jawX, jawY};
  std::printf("Overlay placement (window %dx%d)\n", o.windowWidth, o.windowHeight);
  std::printf("  sizes: jaw %.8f (jawX %.7f, jawY %.7f), bubble %.7f, text %.8f\n", jaw.size, jawX, jawY, bubble.size,
              texts[0].size);
  const float jw = jaw.geometry.width, jh = jaw.geometry.height;
  Vec2 c = mapCanvas(window, jaw, robot, jw / 2, jh / 2);
  std::printf("  jaw canvas centre -> robot canvas (%.1f, %.1f)\n", c.x, c.y);
  Vec2 a = mapCanvas(window, jaw, robot, 0, 0), b = mapCanvas(window, jaw, robot, jw, jh);
  std::printf("  jaw canvas -> robot canvas x %.1f..%.1f, y %.1f..%.1f\n", a.x, b.x, a.y, b.y);
  jaw.centre = {jawX, jawY + jawTravel * 1.0f};
  const Vec2 open = mapCanvas(window, jaw, robot, 0, 0);
  std::printf("  jaw fully open drops by %.1f robot canvas pixels\n", open.y - a.y);
  jaw.centre = {jawX, jawY};
  printInkBounds(window, jaw, robot, 0);
  a = mapCanvas(window, texts[0], bubble, 0, 0);
  b = mapCanvas(window, texts[0], bubble, texts[0].geometry.width, texts[0].geometry.height);
  std::printf("  text canvas -> bubble canvas x %.1f..%.1f, y %.1f..%.1f\n", a.x, b.x, a.y, b.y);
  for (const Figure& t : texts) printInkBounds(window, t, bubble, 0);
  a = mapCanvas(window, intro, tv, 0, 0);
  b = mapCanvas(window, intro, tv, intro.geometry.width, intro.geometry.height);
  std::printf("  intro canvas -> tv canvas x %.1f..%.1f, y %.1f..%.1f (%.1f%% of its height)\n", a.x, b.x, a.y, b.y,
              100.0f * (b.y - a.y) / tv.geometry.height);
  for (int part = 0; part < static_cast<int>(intro.geometry.parts.size()); part += 13) printInkBounds(window, intro, tv, part);
  // Texts are drawn in the television's colour: a line of text that meets one of its lines
  // merges with it. The bubble, in a colour of its own, may cross them.
  printInkBounds(window, bubble, tv, 0);
  for (const Figure& t : texts) {
    printInkBounds(window, t, tv, 0);
    const float gap = nearestLine(window, t, tv, 0);
    if (gap < 0) {
      std::printf("    nearest tv line not measured: too many points\n");
    } else {
      std::printf("    nearest tv line %.1f tv canvas pixels%s\n", gap, gap < minimumTextGap ? ": TOO CLOSE" : "");
    }
  }
  Vec2 top = window.toPixel(robot, canvasToNormalised(robot.geometry, 0, 0));
  Vec2 bottom = window.toPixel(robot, canvasToNormalised(robot.geometry, rw, rh));
  std::printf("  robot canvas in the window: x %.1f..%.1f, y %.1f..%.1f\n", top.x, bottom.x, top.y, bottom.y);
  top = window.toPixel(tv, canvasToNormalised(tv.geometry, 0, 0));
  bottom = window.toPixel(tv, canvasToNormalised(tv.geometry, tv.geometry.width, tv.geometry.height));
  std::printf("  tv canvas in the window: x %.1f..%.1f, y %.1f..%.1f\n", top.x, bottom.x, top.y, bottom.y);

  if (!LineRaster::fits(o.windowWidth, o.windowHeight)) {
    std::cerr << "smart2png: a window of " << o.windowWidth << " x " << o.windowHeight << " is more than "
              << LineRaster::maxSide << " pixels on a side\n";
    return false;
  }
  LineRaster raster(o.windowWidth, o.windowHeight);
  auto shown = [&](const char* name) { return o.hide.find(name) == std::string::npos; };
  if (!shown("tv")) tv.alpha = 0;
  if (!shown("robot")) robot.alpha = 0;
  if (!shown("jaw")) jaw.alpha = 0;
  if (!shown("bubble")) bubble.alpha = 0;
  if (o.introPart >= 0) drawFigure(raster, window, intro, std::min<int>(o.introPart, intro.geometry.parts.size() - 1));
  drawFigure(raster, window, tv, 0);
  drawFigure(raster, window, robot, 0);
  if (o.jawHeight < 0) {
    jaw.centre = {jawX, jawY + jawTravel};
    const float alpha = jaw.alpha;
    jaw.alpha *= 0.4f;
    drawFigure(raster, window, jaw, 0);
    jaw.alpha = alpha;
    jaw.centre = {jawX, jawY};
  } else {
    jaw.centre = {jawX, jawY + jawTravel * o.jawHeight};
  }
  drawFigure(raster, window, jaw, 0);
  drawFigure(raster, window, bubble, 0);
  if (o.text >= 1 && o.text <= 10) drawFigure(raster, window, texts[o.text - 1], 0);
  return tool_files::writeWholeFile("smart2png", outPath, raster.png());
}
