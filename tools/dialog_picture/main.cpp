// Draws the start-up dialog's picture: the flipping purple square frame over a sparse
// starfield, and the VORLUND logo in yellow and pink line art with particles rising off it.
// The right 30 % of the picture, where the dialog's controls sit, stays dark.
//
// Usage: dialog_picture OUTPUT.bmp [PREVIEW.png]
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "canvas.h"
#include "sparkles.h"
#include "square_ring.h"
#include "stroke_logo.h"
#include "tools/png_bytes.h"
#include "tools/tool_command_line.h"
#include "tools/tool_files.h"

namespace {

constexpr int pictureWidth = 464;
constexpr int pictureHeight = 600;
constexpr float controlsColumn = 325.0f;  // the dialog lays its controls out right of this

const Rgb yellow{1.0f, 0.93f, 0.32f};
const Rgb pink{1.0f, 0.35f, 0.78f};

void drawRing(Canvas& canvas) {
  const Point centre{162.0f, 240.0f};
  // Fainter copies earlier in the flip read as motion.
  drawSquareRing(canvas, {centre, 650.0f, 0.0f, 0.0f, 0.0f, 0.12f});
  drawSquareRing(canvas, {centre, 650.0f, 0.12f, 0.04f, 0.08f, 0.25f});
  drawSquareRing(canvas, {centre, 650.0f, 0.26f, 0.08f, 0.08f, 1.0f});
}

void drawLogo(Canvas& canvas, Random& random) {
  const LogoPlacement placement{{14.0f, 520.0f}, 50.0f, 5.0f, 0.12f, 5.0f};
  const auto skeleton = logoSkeleton(placement);

  DistanceField main(pictureWidth, pictureHeight, 40.0f);
  for (const Polyline& line : skeleton) main.addPolyline(line);
  main.paint(canvas, [&](float d, int, int) {
    const float edge = d - placement.weight;
    const float line = std::clamp(1.4f - std::abs(edge), 0.0f, 1.0f);
    const float fill = edge < 0 ? 0.04f : 0.0f;
    return yellow * (1.1f * line) + pink * fill;
  });

  // The pink echo: the same letters drawn again slightly off and unsteady, as the demo's
  // drawings shimmer.
  DistanceField echo(pictureWidth, pictureHeight, 6.0f);
  for (const Polyline& line : skeleton) {
    Polyline shaken;
    for (Point p : line) shaken.push_back({p.x + 2.5f + random.between(-0.8f, 0.8f), p.y + 2.0f + random.between(-0.8f, 0.8f)});
    echo.addPolyline(shaken);
  }
  echo.paint(canvas, [&](float d, int, int) {
    const float line = std::clamp(1.2f - std::abs(d - placement.weight), 0.0f, 1.0f);
    return pink * (0.7f * line);
  });

  // Particles lifting off the letters and fading as they rise.
  for (int i = 0; i < 170; ++i) {
    const Polyline& line = skeleton[static_cast<std::size_t>(random.next() * skeleton.size())];
    const Point from = line[static_cast<std::size_t>(random.next() * line.size())];
    const float rise = random.next();
    const float lift = 12.0f + 150.0f * rise * rise;
    const Point p{from.x + random.between(-10, 10) + 0.15f * lift * random.between(-1, 1), from.y - lift};
    if (p.x > controlsColumn - 15) continue;
    const Rgb tint = random.next() < 0.5f ? yellow : pink;
    drawDot(canvas, p, random.between(0.5f, 1.2f), tint * (1.2f * (1.0f - 0.8f * rise)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tool_command_line;
  constexpr const char* usageText =
      "usage: dialog_picture OUTPUT.bmp [PREVIEW.png]\n"
      "Draws the start-up dialog's 464x600 picture as a 24-bit BMP, and optionally a PNG to look at.\n";
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && asksForHelp(arguments[0])) {
    std::cout << usageText;
    return 0;
  }
  for (const std::string& argument : arguments) {
    if (isOption(argument)) return usageError("dialog_picture", "unknown option " + argument);
  }
  if (arguments.empty() || arguments.size() > 2) {
    std::cerr << usageText;
    return 2;
  }
  for (const std::string& output : arguments) {
    if (!outputFolderExists("dialog_picture", output)) return 1;
  }
  Random random(0x566F726C756E64ull);
  Canvas canvas(pictureWidth, pictureHeight);
  drawStarfield(canvas, random, 260, controlsColumn - 90.0f, controlsColumn - 10.0f);
  // The lines glow: a tight and a wide blur of them go under the lines themselves.
  Canvas art(pictureWidth, pictureHeight);
  drawRing(art);
  drawLogo(art, random);
  canvas.addAll(art.blurred(12.0f), 0.45f);
  canvas.addAll(art.blurred(3.0f), 0.5f);
  canvas.addAll(art);

  const auto rgb = canvas.toRgb8();
  const auto bmp = encodeBmp24(pictureWidth, pictureHeight, rgb);
  if (!tool_files::writeWholeFile("dialog_picture", arguments[0], bmp)) return 1;
  std::cout << arguments[0] << ": " << pictureWidth << "x" << pictureHeight << ", " << bmp.size() << " bytes\n";
  if (arguments.size() == 2) {
    const auto png = pngBytes(pictureWidth, pictureHeight, 3, rgb.data(), pictureWidth * 3);
    if (!tool_files::writeWholeFile("dialog_picture", arguments[1], png)) return 1;
    std::cout << arguments[1] << ": preview\n";
  }
  return 0;
}
