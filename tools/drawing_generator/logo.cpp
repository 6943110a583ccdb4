// The group's logo: VORLUND in bold block capitals stacked as VOR over LUND, slanted
// forward. Each letter is an outline with a drop shadow and diagonal hatching inside, so
// its thousands of points lie densely along and within the letters: the scenes also use
// them as a particle field.
#include <algorithm>
#include <map>

#include "tools/drawing_generator/drawings.h"
#include "tools/drawing_generator/overlay_fit.h"

namespace {

// Letter outlines on a grid ten units high (y down), holes as further closed paths; the
// even-odd rule decides the inside. Widths in units.
struct BlockLetter {
  double width;
  const char* outline;
};

const std::map<char, BlockLetter>& blockLetters() {
  static const std::map<char, BlockLetter> table = {
      {'V', {8.4, "M0 0 L2.7 0 L4.2 6.4 L5.7 0 L8.4 0 L5.6 10 L2.8 10 Z"}},
      {'O', {8.2, "M4.1 0 C9.6 0 9.6 10 4.1 10 C-1.4 10 -1.4 0 4.1 0 Z "
                  "M4.1 2.5 C2.5 2.5 2.5 7.5 4.1 7.5 C5.7 7.5 5.7 2.5 4.1 2.5 Z"}},
      {'R', {8.0, "M0 0 L4.8 0 C8.5 0 8.5 6 5.6 6.1 L8 10 L5.2 10 L3.1 6.3 L2.6 6.3 L2.6 10 L0 10 Z "
                  "M2.6 2.3 L4.5 2.3 C5.9 2.3 5.9 4.1 4.5 4.1 L2.6 4.1 Z"}},
      {'L', {6.8, "M0 0 L2.7 0 L2.7 7.5 L6.8 7.5 L6.8 10 L0 10 Z"}},
      {'U', {8.0, "M0 0 L2.6 0 L2.6 6.2 C2.6 8 5.4 8 5.4 6.2 L5.4 0 L8 0 L8 6.2 C8 11.1 0 11.1 0 6.2 Z"}},
      {'N', {8.0, "M0 0 L2.5 0 L5.6 5.4 L5.6 0 L8 0 L8 10 L5.5 10 L2.4 4.6 L2.4 10 L0 10 Z"}},
      {'D', {8.0, "M0 0 L3.8 0 C9.4 0 9.4 10 3.8 10 L0 10 Z M2.6 2.5 L3.6 2.5 C6.4 2.5 6.4 7.5 3.6 7.5 L2.6 7.5 Z"}},
  };
  return table;
}

constexpr double slant = -0.16;  // x shift per unit of height above the baseline

// One row of letters scaled to fill [x0, x1] with its baseline at `baseline`.
Paths letterRow(const std::string& word, double x0, double x1, double baseline, double height, double gapUnits) {
  double units = 0;
  for (char c : word) units += blockLetters().at(c).width;
  units += gapUnits * (word.size() - 1);
  // The slant pushes the tops right; keep the whole row inside [x0, x1].
  const double sx = (x1 - x0 + slant * height) / units;
  const double sy = height / 10.0;
  Paths outlines;
  double x = x0;
  for (char c : word) {
    const BlockLetter& l = blockLetters().at(c);
    const Affine place = Affine::scale(sx, sy).then(Affine::translate(x, baseline - height));
    for (const Path& p : parsePathText(l.outline)) outlines.push_back(transform(p, place.then(Affine::shearX(slant, baseline))));
    x += (l.width + gapUnits) * sx;
  }
  return outlines;
}

void add(Paths& to, const Paths& more) { to.insert(to.end(), more.begin(), more.end()); }

// Where the logo's ink ends on its canvas. The scenes place the logo by its canvas, and
// Scene5 draws it at 2.5 times the size the others do, wobbling: ink out to 0.349 of the
// canvas width and 0.344 of its height from the centre (in drawing units) reaches 86 %
// of the window height there and stays whole.
constexpr double inkLeft = 128, inkRight = 718, inkTop = 121, inkBottom = 703;

// Stretches the drawn ink so that it spans exactly the box above.
Paths fitToInkBox(const Paths& ink) {
  Pt low{1e9, 1e9}, high{-1e9, -1e9};
  for (const Path& path : ink) {
    for (Pt p : path) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
  }
  const Affine fit = Affine::translate(-low.x, -low.y)
                         .then(Affine::scale((inkRight - inkLeft) / (high.x - low.x), (inkBottom - inkTop) / (high.y - low.y)))
                         .then(Affine::translate(inkLeft, inkTop));
  return transform(ink, fit);
}

}  // namespace

// Laid out on the whole canvas, then fitted to the ink box.
GeneratedDrawing makeLogo() {
  const double left = 40, right = 806;
  Paths top = letterRow("VOR", left, right, 392, 330, 0.6);
  Paths bottom = letterRow("LUND", left, right, 760, 300, 0.5);
  Paths letters = top;
  add(letters, bottom);

  Paths ink;
  // The outlines themselves.
  add(ink, letters);
  // Drop shadow: the outlines shifted down right, wherever they leave the letters.
  const Affine shadowShift = Affine::translate(12, 12);
  add(ink, clipPaths(transform(letters, shadowShift), [&](Pt p) {
        for (const Path& q : letters) {
          if (insideOutlines({q}, p)) return false;
        }
        // Holes count as inside the letter they belong to.
        return !insideOutlines(letters, p);
      }));
  // Hatching inside, kept a little off the outlines so it reads as fill.
  const Paths fill = hatch(letters, 35, 9);
  add(ink, clipPaths(fill, [&](Pt p) {
        for (Pt d : {Pt{3.5, 0}, Pt{-3.5, 0}, Pt{0, 3.5}, Pt{0, -3.5}}) {
          if (!insideOutlines(letters, p + d)) return false;
        }
        return true;
      }));
  // A rule between the rows and one under the logo.
  ink.push_back(segment({left + 10, 420}, {right - 60, 420}));
  ink.push_back(segment({left + 30, 796}, {right - 10, 796}));

  GeneratedDrawing d;
  d.path = "vorlund.smart";
  d.what = "VORLUND logo, hatched block letters";
  d.width = canvas::logoW;
  d.height = canvas::logoH;
  d.parts = {toPixelPart(fitToInkBox(ink), 5.0, d.width, d.height)};
  return d;
}
