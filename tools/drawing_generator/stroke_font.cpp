// Glyph shapes of the hand-lettered font, in the generator's path text: y grows down,
// the cap line is y 0 and the baseline y 10; x starts at 0 and the advance is the width
// plus the tracking. Arcs ("E") use degrees with y up; "U" lifts the pen before a dot.
#include "tools/drawing_generator/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// width is in grid units and sets how far the pen moves on after the glyph; path is stroke text
// that letterLine hands to parsePathText, together with the glyph's top-left corner and the pixel
// size of one grid unit.
struct Glyph {
  double width;
  const char* path;
};

// The table is built once, on the first call, as a function-local static and returned by
// reference. Space has no entry: every caller handles spaces itself before looking a character up.
const std::map<char, Glyph>& glyphs() {
  static const std::map<char, Glyph> table = {
      {'A', {7.0, "M0 10 L3.5 0 L7 10 M1.4 6 L5.6 6"}},
      {'B', {5.8, "M0 10 L0 0 L3 0 C5.6 0 5.6 4.8 3 4.8 L0 4.8 M3 4.8 C6.2 4.8 6.2 10 3 10 L0 10"}},
      {'C', {6.3, "E3.6 5 3.6 5 48 312"}},
      {'D', {6.2, "M0 0 L0 10 L2.2 10 C7.3 10 7.3 0 2.2 0 L0 0"}},
      {'E', {5.4, "M5.4 0 L0 0 L0 10 L5.4 10 M0 4.9 L4.2 4.9"}},
      {'F', {5.2, "M5.2 0 L0 0 L0 10 M0 4.9 L4 4.9"}},
      {'G', {6.8, "E3.6 5 3.6 5 48 330 L6.9 5.6 L4.2 5.6"}},
      {'H', {6.0, "M0 0 L0 10 M6 0 L6 10 M0 5 L6 5"}},
      {'I', {0.4, "M0.2 0 L0.2 10"}},
      {'J', {4.6, "M4.6 0 L4.6 7 C4.6 10.6 0 10.8 0 7.6"}},
      {'K', {5.8, "M0 0 L0 10 M5.8 0 L0 6.2 M1.9 4.2 L5.9 10"}},
      {'L', {5.0, "M0 0 L0 10 L5 10"}},
      {'M', {8.0, "M0 10 L0.3 0 L4 7 L7.7 0 L8 10"}},
      {'N', {6.2, "M0 10 L0 0 L6.2 10 L6.2 0"}},
      {'O', {7.4, "E3.7 5 3.7 5 100 460"}},
      {'P', {5.6, "M0 10 L0 0 L3 0 C6.2 0 6.2 5.4 3 5.4 L0 5.4"}},
      {'Q', {7.4, "E3.7 5 3.7 5 100 460 M4.4 7 L7.6 10.6"}},
      {'R', {5.8, "M0 10 L0 0 L3 0 C6.2 0 6.2 5.4 3 5.4 L0 5.4 M2.6 5.4 L5.8 10"}},
      {'S', {5.6, "M5.4 1.4 C4.6 -0.5 0.3 -0.5 0.3 2.4 C0.3 5.2 5.7 4.4 5.7 7.4 C5.7 10.6 0.8 10.6 0 8.4"}},
      {'T', {6.4, "M0 0 L6.4 0 M3.2 0 L3.2 10"}},
      {'U', {6.2, "M0 0 L0 6.6 C0 11 6.2 11 6.2 6.6 L6.2 0"}},
      {'V', {6.8, "M0 0 L3.4 10 L6.8 0"}},
      {'W', {9.6, "M0 0 L2.3 10 L4.8 2.2 L7.3 10 L9.6 0"}},
      {'X', {6.2, "M0 0 L6.2 10 M6.2 0 L0 10"}},
      {'Y', {6.6, "M0 0 L3.3 5.2 L6.6 0 M3.3 5.2 L3.3 10"}},
      {'Z', {6.0, "M0 0 L6 0 L0 10 L6.2 10"}},
      {'0', {5.8, "E2.9 5 2.9 5 90 450 M4.4 2.4 L1.4 7.6"}},
      {'1', {4.2, "M0.4 2.2 L2.6 0 L2.6 10 M0.4 10 L4.6 10"}},
      {'2', {5.8, "M0.2 2.6 C0.4 -0.8 5.8 -0.8 5.8 2.6 C5.8 5.2 0.2 7 0 10 L6 10"}},
      {'3', {5.6, "E2.8 2.5 2.6 2.5 150 -90 E2.8 7.5 2.9 2.5 90 -150"}},
      {'4', {6.2, "M4.6 10 L4.6 0 L0 7 L6.2 7"}},
      {'5', {5.8, "M5.6 0 L1 0 L0.5 4.4 C2 3.4 5.9 3.2 5.9 6.9 C5.9 10.5 1.4 10.8 0 8.6"}},
      {'6', {5.8, "M5.2 0.8 C3.8 -0.4 0 -0.6 0 5.4 L0 7 E2.9 7 2.9 3 180 540"}},
      {'7', {5.8, "M0 0 L5.8 0 L2 10"}},
      {'8', {5.8, "E2.9 2.5 2.5 2.5 -90 270 E2.9 7.5 2.9 2.5 90 450"}},
      {'9', {5.8, "E2.9 3 2.9 3 0 360 L5.8 4.6 C5.8 10.6 2 10.4 0.6 9.2"}},
      {'!', {1.2, "M0.6 0 L0.6 6.2 U E0.6 9.3 0.6 0.6 0 360"}},
      {'?', {5.6, "M0 2.6 C0.2 -0.8 5.6 -0.8 5.6 2.6 C5.6 4.6 2.8 5 2.8 6.8 U E2.8 9.3 0.6 0.6 0 360"}},
      {'.', {1.2, "E0.6 9.4 0.55 0.55 0 360"}},
      {',', {1.2, "M1 9 L0.2 11.4"}},
      {'\'', {0.8, "M0.6 0 L0.2 2.6"}},
      {'-', {3.6, "M0 6 L3.6 6"}},
      {':', {0.9, "E0.45 3.4 0.45 0.45 0 360 U E0.45 9.5 0.45 0.45 0 360"}},
      {'&', {7.0, "M7 10 L1.4 3.6 C0 1.8 1 0 2.8 0 C4.6 0 5.4 1.8 4 3.4 L1.4 6 C-0.6 8.2 0.8 10.2 3 10.2 C5 10.2 6.4 8.6 7 6.6"}},
  };
  return table;
}

const Glyph& glyphFor(char c) {
  const auto& table = glyphs();
  const auto it = table.find(c);
  // Any character other than a space that is missing from the table aborts the whole lettering
  // call, so canLetter lets a caller check text first.
  if (it == table.end()) throw std::runtime_error(std::string("no glyph for '") + c + "'");
  return it->second;
}

}  // namespace

bool canLetter(const std::string& text) {
  for (char c : text) {
    // Spaces pass even though the table has none, matching how letteringWidth and letterLine treat
    // them; an empty text returns true.
    if (c != ' ' && !glyphs().count(c)) return false;
  }
  return true;
}

double letteringWidth(const std::string& line, const LetteringStyle& style) {
  const double unit = style.capHeight / 10.0;
  double width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // A space adds only wordSpace; tracking is added only between two neighbouring non-space
    // characters. For example, "HI" in the default style is 6.0 + 1.9 + 0.4 = 8.3 units, times 32
    // / 10, which gives 26.56 px.
    width += (line[i] == ' ') ? style.wordSpace : glyphFor(line[i]).width;
    if (i + 1 < line.size() && line[i] != ' ' && line[i + 1] != ' ') width += style.tracking;
  }
  return width * unit;
}

Paths letterLine(const std::string& line, double x, double baseline, const LetteringStyle& style, Rng& rng) {
  const double unit = style.capHeight / 10.0;
  Paths out;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') {
      x += style.wordSpace * unit;
      continue;
    }
    const Glyph& g = glyphFor(c);
    // Each letter a little different: a tilt, a bounce off the baseline, a wobbly pen.
    const double j = style.handJitter;
    // At the default jitter of 0.15 the tilt is drawn from -3 to 3, and it scales linearly with
    // the jitter, so a jitter of 0 leaves letters upright. The random draws still happen at zero
    // jitter.
    const double tilt = rng.range(-3.0, 3.0) * j / 0.15;
    const double bounce = rng.range(-j, j) * unit;
    // The pivot is the glyph's horizontal middle, half a cap height above the baseline, so the
    // tilt turns the letter about its own centre instead of swinging it around its corner.
    const Pt pivot{x + g.width * unit * 0.5, baseline - 5 * unit};
    const Affine place = Affine::rotate(tilt, pivot);
    // The glyph's origin is its cap line, 10 units above the baseline, shifted by the bounce.
    for (const Path& p : parsePathText(g.path, {x, baseline - 10 * unit + bounce}, unit)) {
      // Wobble is skipped entirely at zero jitter, which is how the television's name plate gets
      // steady letters.
      Path shaped = j > 0 ? wobble(p, rng, j * unit, 12 * unit) : p;
      out.push_back(transform(shaped, place));
    }
    x += g.width * unit;
    // This advance follows the same tracking rule as letteringWidth, so the width letterBlock
    // centres on is exactly the width drawn.
    if (i + 1 < line.size() && line[i + 1] != ' ') x += style.tracking * unit;
  }
  return out;
}

Paths letterBlock(const std::vector<std::string>& lines, double x0, double y0, double x1, double y1,
                  LetteringStyle style, Rng& rng) {
  double widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, letteringWidth(l, style));
  // Width scales linearly with capHeight, so after this the widest line exactly fills the box. For
  // example, a 300 px line in a 240 px box turns a cap height of 34 into 27.2.
  if (widest > x1 - x0) style.capHeight *= (x1 - x0) / widest;
  // Height of the block: the caps of the first line to the baseline of the last.
  const double pitch = style.capHeight * style.lineSpacing;
  // For example, three lines at cap height 34 and spacing 1.7 give 34 + 57.8 × 2 = 149.6 px.
  double blockHeight = style.capHeight + pitch * (lines.size() - 1);
  // The height fit only ever shrinks and comes after the width fit, so the lines still fit the
  // width.
  if (blockHeight > y1 - y0) {
    const double shrink = (y1 - y0) / blockHeight;
    style.capHeight *= shrink;
    blockHeight *= shrink;
  }
  // The step is recomputed here because pitch still holds the value from before the height shrink.
  const double step = style.capHeight * style.lineSpacing;
  // The block is centred vertically; adding the cap height moves from the block's top to the first
  // baseline.
  double baseline = y0 + ((y1 - y0) - blockHeight) * 0.5 + style.capHeight;
  Paths out;
  for (const std::string& l : lines) {
    const double w = letteringWidth(l, style);
    // Each line is centred on its own width. All lines draw from the one rng, so the same seed and
    // text always give the same ink.
    for (Path& p : letterLine(l, x0 + ((x1 - x0) - w) * 0.5, baseline, style, rng)) out.push_back(std::move(p));
    baseline += step;
  }
  return out;
}
