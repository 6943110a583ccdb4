// smart2png: looks at .smart drawings as pictures.
//
//   smart2png FILE.smart OUT.png [PART] [--long N]
//       the drawing (or one part) as light lines on black, canvas aspect kept, the longer
//       side N pixels (800, 16 to 4096); a numbered contact sheet of all parts when there
//       are several and no part is given
//   smart2png --overlay N OUT.png [--dir DATA_DRAWINGS] [--part K] [--jaw H] [--size WxH]
//             [--hide tv,robot,jaw,bubble]
//       the overlay composed with text N, intro part K (26, -1 for none) and jaw opening H
//       (0..1, or below 0 for closed and open together) in a WxH window (640x360, each
//       side at most 4096); prints where the figures land on each other's canvases
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "smart/smart_format.h"
#include "tools/smart2png/line_raster.h"
#include "tools/smart2png/overlay_preview.h"
#include "tools/tool_command_line.h"
#include "tools/tool_files.h"

namespace {

constexpr const char* usageText =
    "usage: smart2png FILE.smart OUT.png [PART] [--long N]\n"
    "       smart2png --overlay N OUT.png [--dir DIR] [--part K] [--jaw H] [--size WxH] [--hide FIGURES]\n"
    "The first form draws a drawing (a contact sheet of its parts), the second the overlay with text N (1 to 10).\n";

int usage() {
  std::cerr << usageText;
  return 2;
}

int usage(const std::string& what) { return tool_command_line::usageError("smart2png", what); }

std::string range(int low, int high) { return "from " + std::to_string(low) + " to " + std::to_string(high); }

// The largest drawing file read, as the demo reads one: far more than a drawing within the
// limits takes.
constexpr std::uintmax_t drawingFileLimit = 64u << 20;
constexpr int shortestLongSide = 16;

// Draws one part into the cell at (x0, y0) of cw x ch pixels, canvas aspect kept.
void drawPart(LineRaster& raster, const SmartGeometry& g, int part, int x0, int y0, int cw, int ch, float lineWidth) {
  // Undo the normalisation: the longer side spans one unit.
  const float longer = std::max(g.width, g.height);
  const float scale = std::min(cw / g.width, ch / g.height);
  const float ox = x0 + (cw - g.width * scale) * 0.5f, oy = y0 + (ch - g.height * scale) * 0.5f;
  auto toPixel = [&](Vec2 p) {
    return Vec2{ox + (p.x * longer + g.width * 0.5f) * scale, oy + (g.height * 0.5f - p.y * longer) * scale};
  };
  raster.beginFigure();
  for (const StrokeRange& s : g.parts[part].strokes) {
    Vec2 previous = toPixel(g.points[s.first]);
    if (s.count == 1) raster.line(previous.x, previous.y, previous.x, previous.y, lineWidth);
    for (int i = 1; i < s.count; ++i) {
      const Vec2 next = toPixel(g.points[s.first + i]);
      raster.line(previous.x, previous.y, next.x, next.y, lineWidth);
      previous = next;
    }
  }
  raster.compose({0.95f, 0.95f, 0.85f}, 1.0f);
}

bool written(const LineRaster& raster, const std::string& out) {
  return tool_files::writeWholeFile("smart2png", out, raster.png());
}

int drawingToPng(const std::string& in, const std::string& out, int part, int longSide) {
  std::vector<std::uint8_t> bytes;
  if (!tool_files::readRegularFile("smart2png", in, drawingFileLimit, bytes)) return 1;
  const SmartGeometry g = parseSmartDrawing(bytes, in);
  if (!g.warning.empty()) std::cerr << "smart2png: " << g.warning << "\n";
  const int parts = static_cast<int>(g.parts.size());
  if (parts == 0) return 1;
  if (part >= parts) {
    std::cerr << "smart2png: " << in << " has " << parts << " parts\n";
    return 2;
  }
  const float aspect = g.width / g.height;
  // A canvas too narrow to show at this size (a damaged header, 846 x 2147483647 say) has no
  // picture to give.
  constexpr int narrowest = 8;
  const int shortSide = static_cast<int>(std::lround(longSide * std::min(aspect, 1.0f / aspect)));
  if (shortSide < narrowest) {
    std::cerr << "smart2png: " << in << ": its canvas, " << std::fixed << std::setprecision(0) << g.width << " x "
              << g.height << ", is too narrow to draw at " << longSide << " pixels\n";
    return 1;
  }
  if (part >= 0 || parts == 1) {
    const int w = aspect >= 1 ? longSide : shortSide;
    const int h = aspect >= 1 ? shortSide : longSide;
    LineRaster raster(w, h);
    drawPart(raster, g, std::max(part, 0), 0, 0, w, h, 1.4f);
    return written(raster, out) ? 0 : 1;
  }
  // Contact sheet: every part in its own framed, numbered cell.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(parts))));
  const int rows = (parts + columns - 1) / columns;
  const int cell = std::max(64, longSide * 2 / columns);
  const int cw = aspect >= 1 ? cell : std::max(narrowest, static_cast<int>(cell * aspect));
  const int ch = aspect >= 1 ? std::max(narrowest, static_cast<int>(cell / aspect)) : cell;
  if (!LineRaster::fits(columns * cw, rows * ch)) {
    std::cerr << "smart2png: a contact sheet of the " << parts << " parts of " << in << " would be " << columns * cw
              << " x " << rows * ch << " pixels, more than " << LineRaster::maxSide
              << " on a side; give a part or a smaller --long\n";
    return 1;
  }
  LineRaster raster(columns * cw, rows * ch);
  for (int k = 0; k < parts; ++k) {
    const int x0 = (k % columns) * cw, y0 = (k / columns) * ch;
    drawPart(raster, g, k, x0 + 2, y0 + 2, cw - 4, ch - 4, 1.0f);
    raster.frame(x0, y0, x0 + cw - 1, y0 + ch - 1, {0.25f, 0.25f, 0.4f});
    raster.label(x0 + 4, y0 + 4, std::to_string(k), 3, {0.4f, 0.8f, 1.0f});
  }
  return written(raster, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tool_command_line;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && asksForHelp(args[0])) {
    std::cout << usageText;
    return 0;
  }
  if (!args.empty() && args[0] == "--overlay") {
    if (args.size() < 3) return usage();
    OverlayPreviewOptions o;
    if (!parseWholeNumber(args[1], 1, 10, o.text)) return usage("--overlay takes a text number from 1 to 10, not " + args[1]);
    const std::string out = args[2];
    if (isOption(out)) return usage("--overlay N needs OUT.png before its options, not " + out);
    for (size_t i = 3; i < args.size(); ++i) {
      const std::string& option = args[i];
      if (option != "--dir" && option != "--part" && option != "--hide" && option != "--jaw" && option != "--size") {
        return usage(isOption(option) ? "unknown option " + option : "unexpected " + option);
      }
      if (i + 1 >= args.size()) return usage(option + " needs a value");
      const std::string& v = args[++i];
      if (option == "--dir") {
        o.drawingsDir = v;
      } else if (option == "--part") {
        if (!parseWholeNumber(v, -1, smart_format::maxParts - 1, o.introPart)) {
          return usage("--part takes an intro part " + range(-1, smart_format::maxParts - 1) + ", not " + v);
        }
      } else if (option == "--hide") {
        o.hide = v;
      } else if (option == "--jaw") {
        double jaw = 0;
        if (!parseDecimal(v, -1.0, 1.0, jaw)) return usage("--jaw takes a jaw opening from -1 to 1, not " + v);
        o.jawHeight = static_cast<float>(jaw);
      } else if (!parseSize(v, LineRaster::maxSide, o.windowWidth, o.windowHeight)) {
        return usage("--size takes WxH, each " + range(1, LineRaster::maxSide) + ", not " + v);
      }
    }
    if (!outputFolderExists("smart2png", out)) return 1;
    return writeOverlayPreview(o, out) ? 0 : 1;
  }
  if (args.size() < 2) return usage();
  for (size_t i = 0; i < 2; ++i) {
    if (isOption(args[i])) return usage("unknown option " + args[i]);
  }
  int part = -1, longSide = 800;
  bool partGiven = false;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--long") {
      if (i + 1 >= args.size()) return usage("--long needs a value");
      if (!parseWholeNumber(args[++i], shortestLongSide, LineRaster::maxSide, longSide)) {
        return usage("--long takes a number of pixels " + range(shortestLongSide, LineRaster::maxSide) + ", not " +
                     args[i]);
      }
    } else if (isOption(args[i])) {
      return usage("unknown option " + args[i]);
    } else if (partGiven) {
      return usage("one PART only, not also " + args[i]);
    } else if (!parseWholeNumber(args[i], 0, smart_format::maxParts - 1, part)) {
      return usage("PART is a part number " + range(0, smart_format::maxParts - 1) + ", not " + args[i]);
    } else {
      partGiven = true;
    }
  }
  if (!outputFolderExists("smart2png", args[1])) return 1;
  return drawingToPng(args[0], args[1], part, longSide);
}
