// The timeline's ImGui drawing and mouse handling. What it draws comes from the model
// (editor/timeline_state.h, editor/timeline_geometry.h); what the mouse does goes to the
// model's edits (editor/timeline_edits.h) and the transport.
//
// [SECTION] Frame
// [SECTION] Tool bar
// [SECTION] Names
// [SECTION] Ruler
// [SECTION] Music
// [SECTION] Grid, loop and play head
// [SECTION] Rows
// [SECTION] Curves
// [SECTION] Mouse
#include "editor/timeline_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/demo_state.h"
#include "editor/ruler_scale.h"
#include "editor/timeline_hits.h"
#include "editor/value_names.h"

namespace {

const ImU32 backgroundColour = IM_COL32(22, 24, 28, 255);
const ImU32 rulerColour = IM_COL32(36, 39, 46, 255);
const ImU32 musicColour = IM_COL32(16, 18, 22, 255);
const ImU32 groupColour = IM_COL32(44, 48, 58, 255);
const ImU32 rowColour = IM_COL32(28, 31, 37, 255);
const ImU32 rowAlternateColour = IM_COL32(32, 35, 42, 255);
const ImU32 currentRowColour = IM_COL32(52, 58, 78, 255);
const ImU32 barLineColour = IM_COL32(120, 126, 140, 90);
const ImU32 beatLineColour = IM_COL32(120, 126, 140, 36);
const ImU32 tickColour = IM_COL32(170, 176, 190, 200);
const ImU32 textColour = IM_COL32(220, 222, 228, 255);
const ImU32 dimTextColour = IM_COL32(140, 146, 160, 255);
const ImU32 playHeadColour = IM_COL32(255, 92, 60, 255);
const ImU32 loopColour = IM_COL32(80, 170, 255, 55);
const ImU32 loopEdgeColour = IM_COL32(80, 170, 255, 220);
const ImU32 selectedColour = IM_COL32(255, 220, 60, 255);
const ImU32 boxColour = IM_COL32(255, 220, 60, 40);
const ImU32 waveColour = IM_COL32(120, 200, 160, 255);
const ImU32 unsavedColour = IM_COL32(255, 200, 90, 255);
const ImU32 conflictColour = IM_COL32(255, 120, 70, 255);

// A colour for each interpolation (hold, linear, smooth, quadratic), and the shape of its mark.
const ImU32 interpolationColours[] = {IM_COL32(150, 160, 185, 255), IM_COL32(110, 210, 120, 255),
                                      IM_COL32(240, 160, 70, 255), IM_COL32(200, 120, 240, 255)};
// The curves of several tracks, told apart.
const ImU32 curveColours[] = {IM_COL32(110, 200, 255, 255), IM_COL32(255, 150, 90, 255), IM_COL32(150, 230, 120, 255),
                              IM_COL32(240, 120, 200, 255), IM_COL32(240, 220, 100, 255), IM_COL32(170, 150, 255, 255)};

constexpr float clickSlop = 3;  // pixels a press may wander and still be a click
// Pixels kept free above and below the curves' value range, shared by yOf and valueAt.
constexpr float curveMargin = 8;

ImVec2 at(float x, float y) { return ImVec2(x, y); }
ImVec2 topLeft(const ScreenRect& r) { return ImVec2(r.x, r.y); }
ImVec2 bottomRight(const ScreenRect& r) { return ImVec2(r.right(), r.bottom()); }

// Dark blue through purple and orange to pale yellow, for a level from 0 to 1.
ImU32 heat(float level) {
  struct Stop {
    float at, r, g, b;
  };
  constexpr Stop stops[] = {{0, 20, 24, 60}, {0.35f, 110, 40, 150}, {0.7f, 240, 120, 50}, {1, 255, 240, 170}};
  level = std::clamp(level, 0.0f, 1.0f);
  // i starts at 1 and never passes the last stop. Level 0 therefore uses the first pair with t =
  // 0, and level 1 uses the last pair with t = 1.
  std::size_t i = 1;
  while (i + 1 < std::size(stops) && level > stops[i].at) ++i;
  const Stop& a = stops[i - 1];
  const Stop& b = stops[i];
  // For example, level 0.5 lies between the stops at 0.35 and 0.7, so t = 0.15 / 0.35 ≈ 0.43 and
  // red is 110 + 130 × 0.43 ≈ 165.
  const float t = (level - a.at) / (b.at - a.at);
  return IM_COL32(static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
                  static_cast<int>(a.b + (b.b - a.b) * t), 255);
}

// Types that isKnownInterpolation rejects are drawn in a plain red instead of indexing the table.
ImU32 colourOf(int type) { return isKnownInterpolation(type) ? interpolationColours[type] : IM_COL32(255, 60, 60, 255); }

// hold: a square; linear: a diamond; smooth: a circle; quadratic: a triangle.
void drawMark(ImDrawList* draw, float x, float y, int type, bool selected) {
  const float r = 4;
  const ImU32 fill = selected ? selectedColour : colourOf(type);
  // Type 3, and any other type not matched above, gets the triangle through the default case.
  switch (type) {
    case 0: draw->AddRectFilled(at(x - r + 1, y - r + 1), at(x + r - 1, y + r - 1), fill); break;
    case 1: draw->AddQuadFilled(at(x, y - r), at(x + r, y), at(x, y + r), at(x - r, y), fill); break;
    case 2: draw->AddCircleFilled(at(x, y), r - 0.5f, fill, 10); break;
    default: draw->AddTriangleFilled(at(x - r, y + r - 1), at(x + r, y + r - 1), at(x, y - r), fill); break;
  }
  if (selected) draw->AddRect(at(x - r - 1, y - r - 1), at(x + r + 1, y + r + 1), IM_COL32(20, 20, 20, 255));
}

// The rows a view shows across a width, widened by a row either side.
std::pair<double, double> shownRows(const TimelineView& view, float width) {
  // One row of slack either side, so marks and lines just past the edges are still drawn where
  // they reach into view.
  return {view.rowAt(0) - 1, view.rowAt(width) + 1};
}

// lower_bound needs the keys sorted by row; it returns the first key at or after the fractional
// row given.
std::vector<SyncKey>::const_iterator firstKeyFrom(const SyncTrack& track, double row) {
  return std::lower_bound(track.keys.begin(), track.keys.end(), row,
                          [](const SyncKey& key, double r) { return key.row < r; });
}

}  // namespace

// [SECTION] Frame

void TimelinePanel::draw(const ScreenRect& area, TimelineContext& c) {
  // The layout is rebuilt every frame from the state. The scroll is written back clamped, and the
  // view's bounds are set from the demo's rows and the time area's width before anything below
  // reads the view.
  TimelineState& s = c.state;
  TimelineShape shape;
  shape.bands = s.bands;
  shape.folded = s.folded;
  shape.trackScroll = s.trackScroll;
  geometry_ = layoutTimeline(area, c.groups, shape);
  s.trackScroll = clampedScroll(geometry_, s.trackScroll);
  s.view.setBounds(c.totalRows, geometry_.tracks.width);

  // The window is pinned to the area every frame, with no padding, border or rounding, so the
  // geometry's screen coordinates match what ImGui draws.
  ImGui::SetNextWindowPos(topLeft(area), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(area.width, area.height), ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, backgroundColour);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (ImGui::Begin("timeline", nullptr, flags)) {
    drawToolbar(c);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(topLeft(geometry_.ruler), bottomRight(geometry_.ruler), rulerColour);
    // One fill covers the music lane and the bands below it; the bands add nothing when they have
    // zero height.
    draw->AddRectFilled(at(geometry_.music.x, geometry_.music.y), at(geometry_.bands.right(), geometry_.bands.bottom()),
                        musicColour);
    // Later calls draw on top. Grid lines lie over the row backgrounds and the waveform, the
    // curves panel covers them, and the loop, play head, names and box come after. handleMouse
    // runs last, against this frame's geometry_.
    drawRows(c);  // the rows' backgrounds and, on the dope sheet, the keys
    drawMusic(c);
    drawGrid(c);
    if (s.curves) drawCurves(c);
    drawRuler(c);
    drawLoopAndPlayHead(c);
    drawNames(c);
    drawBox();
    handleMouse(c);
  }
  // End and the pops sit outside the if. ImGui needs End whatever Begin returned, and all three
  // style variables and the one colour pushed above must be popped.
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
}

// [SECTION] Tool bar

void TimelinePanel::drawToolbar(TimelineContext& c) {
  TimelineState& s = c.state;
  ImGui::SetCursorScreenPos(at(geometry_.toolbar.x + 6, geometry_.toolbar.y + 3));
  if (ImGui::Button("Fit")) s.view.fit();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The whole demo in the timeline (Home)");
  ImGui::SameLine();
  if (ImGui::RadioButton("Dope sheet", !s.curves)) s.curves = false;
  ImGui::SameLine();
  if (ImGui::RadioButton("Curves", s.curves)) s.curves = true;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The selected tracks' curves, overlaid (G)");
  ImGui::SameLine(0, 16);
  ImGui::Checkbox("Bands", &s.bands);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("The music's spectrum in bands, under the waveform (B)");
  ImGui::SameLine(0, 16);
  ImGui::TextUnformatted("Snap");
  // The radio buttons act as one choice: clicking any of them sets s.snap to that value.
  for (RowSnap snap : {RowSnap::Row, RowSnap::Beat, RowSnap::Bar}) {
    ImGui::SameLine();
    if (ImGui::RadioButton(nameOf(snap), s.snap == snap)) s.snap = snap;
  }
  // IsItemHovered looks only at the last item, so this tooltip appears over the last snap button.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Where dragged keys land; hold Alt while dragging to land on any row");
  ImGui::SameLine(0, 16);
  if (!s.selection.empty()) {
    // For example, "3 keys selected, rows 32 to 40".
    ImGui::Text("%s selected, rows %d to %d", keyCount(s.selection.size()).c_str(), s.selection.firstRow(),
                s.selection.lastRow());
  } else {
    ImGui::TextDisabled("drag a box or click keys to select");
  }
}

// [SECTION] Names

void TimelinePanel::drawNames(TimelineContext& c) {
  TimelineState& s = c.state;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ScreenRect& names = geometry_.names;
  // The column's part above the rows takes the ruler colour and labels the lanes beside the ruler,
  // the music and the bands.
  draw->AddRectFilled(topLeft(names), at(names.right(), geometry_.tracks.y), rulerColour);
  draw->AddText(at(names.x + 6, geometry_.ruler.y + 1), dimTextColour, "bar.beat");
  draw->AddText(at(names.x + 6, geometry_.ruler.y + 14), dimTextColour, "row");
  draw->AddText(at(names.x + 6, geometry_.ruler.y + 28), dimTextColour, "time");
  draw->AddText(at(names.x + 6, geometry_.music.y + 4), dimTextColour,
                c.music != nullptr ? "music" : "music (decoding)");
  if (s.bands) draw->AddText(at(names.x + 6, geometry_.bands.y + 4), dimTextColour, "bands (low at the bottom)");

  // Only in curves mode. A track's place in this list picks its stripe colour, the same index
  // modulo the palette that drawCurves uses for its curve.
  const std::vector<std::string> curveTracks = s.curves ? s.selectedTracks(c.currentTrack) : std::vector<std::string>{};
  // Clipped to the rows' part of the column, so rows scrolled up do not spill over the lane
  // labels.
  draw->PushClipRect(at(names.x, geometry_.tracks.y), at(names.right(), geometry_.tracks.bottom()), true);
  const double row = c.transport.place().row;
  for (const TimelineRow& r : geometry_.rows) {
    // Skips rows lying wholly above or below the rows' area.
    if (r.rect.bottom() < geometry_.tracks.y || r.rect.y > geometry_.tracks.bottom()) continue;
    const float y = r.rect.y;
    if (r.group) {
      draw->AddRectFilled(at(names.x, y), at(names.right(), r.rect.bottom()), groupColour);
      const bool folded = s.folded.count(r.name) != 0;
      const float cx = names.x + 10;
      const float cy = y + r.rect.height / 2;
      // A right-pointing triangle marks a folded group, a down-pointing one an open group.
      if (folded) {
        draw->AddTriangleFilled(at(cx - 3, cy - 4), at(cx - 3, cy + 4), at(cx + 3, cy), textColour);
      } else {
        draw->AddTriangleFilled(at(cx - 4, cy - 2), at(cx + 4, cy - 2), at(cx, cy + 3), textColour);
      }
      draw->AddText(at(names.x + 20, y + 2), textColour, r.name.c_str());
      continue;
    }
    const bool current = r.name == c.currentTrack;
    const bool picked = s.pickedTracks.count(r.name) != 0;
    draw->AddRectFilled(at(names.x, y), at(names.right(), r.rect.bottom()), current ? currentRowColour : rowColour);
    const auto shown = std::find(curveTracks.begin(), curveTracks.end(), r.name);
    if (shown != curveTracks.end()) {
      // Wraps past the six colours: the seventh shown track shares the first track's colour.
      const auto index = static_cast<std::size_t>(shown - curveTracks.begin()) % std::size(curveColours);
      draw->AddRectFilled(at(names.x + 2, y + 3), at(names.x + 6, r.rect.bottom() - 3), curveColours[index]);
    } else if (picked) {
      draw->AddRectFilled(at(names.x + 2, y + 3), at(names.x + 6, r.rect.bottom() - 3), selectedColour);
    }
    // c.mark may be empty, giving no mark. '!' and '*' pick the conflict and unsaved colours. Any
    // nonzero mark is appended to the name after a space.
    const char mark = c.mark ? c.mark(r.name) : 0;
    draw->AddText(at(names.x + 10, y + 1), mark == '!' ? conflictColour : mark == '*' ? unsavedColour : textColour,
                  (r.name + (mark != 0 ? std::string(" ") + mark : std::string())).c_str());
    // The value at the play head, by name where the track names its values.
    const SyncTrack* track = c.edits.track(r.name);
    if (track == nullptr) continue;
    const double value = trackValueAt(*track, row);
    std::string text = shortValueName(r.name, static_cast<float>(value), c.sceneCount);
    // An empty name means the track gives no name for this value, so the number is shown to three
    // significant digits instead, for example 0.12345 as "0.123".
    if (text.empty()) {
      char number[32];
      std::snprintf(number, sizeof number, "%.3g", value);
      text = number;
    }
    const float width = ImGui::CalcTextSize(text.c_str()).x;
    // A strip of the row's colour behind the value covers a long track name running under it.
    draw->AddRectFilled(at(names.right() - width - 8, y), at(names.right(), r.rect.bottom()),
                        current ? currentRowColour : rowColour);
    draw->AddText(at(names.right() - width - 4, y + 1), dimTextColour, text.c_str());
  }
  draw->PopClipRect();
}

// [SECTION] Ruler

void TimelinePanel::drawRuler(TimelineContext& c) {
  const TimelineView& view = c.state.view;
  const ScreenRect& ruler = geometry_.ruler;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(topLeft(ruler), bottomRight(ruler), true);
  // The scale chooses which lines, ticks and labels appear at the current zoom.
  const RulerScale scale = rulerScaleFor(view.pixelsPerRow());
  const auto [firstShown, lastShown] = shownRows(view, ruler.width);
  // The shown range is cut to row 0 at the start and to the demo's last row, rounded up, at the
  // end.
  const int first = std::max(0, static_cast<int>(std::floor(firstShown)));
  const int last = std::min(static_cast<int>(std::ceil(lastShown)), static_cast<int>(std::ceil(c.totalRows)));
  const float bottom = ruler.bottom();
  auto xOf = [&](double row) { return ruler.x + static_cast<float>(view.xOf(row)); };

  // Bars and beats, with their numbers on the first line.
  const int step = scale.beatLines ? 8 : 32;
  // Starts on a multiple of step: with first 45 and step 8 the loop begins at 40. Rows divisible
  // by 32 count as bars and the others as beats.
  for (int row = first / step * step; row <= last; row += step) {
    const float x = xOf(row);
    const bool bar = row % 32 == 0;
    if (bar) {
      // With barLabelEvery 4, the bars at rows 0, 128 and 256 get a full-height line and a label;
      // the other bars get a 10-pixel tick.
      const bool numbered = row / 32 % scale.barLabelEvery == 0;
      draw->AddLine(at(x, numbered ? ruler.y : bottom - 10), at(x, bottom), tickColour);
      if (numbered) draw->AddText(at(x + 3, ruler.y + 1), textColour, barLabel(row).c_str());
    } else {
      draw->AddLine(at(x, bottom - 6), at(x, bottom), tickColour);
      if (scale.beatLabels) draw->AddText(at(x + 3, ruler.y + 1), dimTextColour, beatLabel(row).c_str());
    }
  }
  if (scale.rowTicks) {
    for (int row = first; row <= last; ++row) {
      // Multiples of 8 are skipped because they already carry a beat or bar tick.
      if (row % 8 != 0) draw->AddLine(at(xOf(row), bottom - 3), at(xOf(row), bottom), tickColour);
    }
  }
  // Row numbers on the second line.
  for (int row = first / scale.rowLabelEvery * scale.rowLabelEvery; row <= last; row += scale.rowLabelEvery) {
    // Rows are labelled at multiples of rowLabelEvery, starting at or before the first shown row.
    draw->AddText(at(xOf(row) + 3, ruler.y + 14), dimTextColour, std::to_string(row).c_str());
  }
  // Seconds on the third.
  const double rowSeconds = static_cast<double>(rowDuration);
  // The first mark is rounded down to a multiple of secondsEvery, so marks fall on round times and
  // the one just left of the view is drawn too.
  const double firstSecond = std::floor(first * rowSeconds / scale.secondsEvery) * scale.secondsEvery;
  for (double second = firstSecond; second <= last * rowSeconds; second += scale.secondsEvery) {
    // Each second is turned back into a fractional row through rowDuration, which gives its x.
    const float x = xOf(second / rowSeconds);
    draw->AddLine(at(x, ruler.y + 28), at(x, ruler.bottom()), dimTextColour);
    draw->AddText(at(x + 3, ruler.y + 27), dimTextColour, secondsLabel(second).c_str());
  }
  draw->PopClipRect();
}

// [SECTION] Music

void TimelinePanel::drawMusic(TimelineContext& c) {
  // While music is null the lane is left blank, and drawNames labels it as decoding.
  if (c.music == nullptr) return;
  const TimelineView& view = c.state.view;
  const ScreenRect& lane = geometry_.music;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(topLeft(lane), at(lane.right(), geometry_.bands.bottom()), true);
  const std::vector<WavePeak>& columns = c.music->columns(view.rowsPerPixel());
  // Column k of the overview starts at row k × rowsPerPixel; the view's pixel 0 lies in this one.
  const double firstColumn = std::floor(view.firstRow() / view.rowsPerPixel());
  // offset is where the first column's first row falls. Because firstColumn is rounded down, that
  // is at or just before pixel 0.
  const float offset = static_cast<float>(view.xOf(firstColumn * view.rowsPerPixel()));
  const float middle = lane.y + lane.height / 2;
  const float half = lane.height / 2 - 2;
  // One extra column covers the partly shown pixel at the right edge.
  const int width = static_cast<int>(lane.width) + 1;
  for (int i = 0; i <= width; ++i) {
    const double column = firstColumn + i;
    // Columns before the music's start or past its end are skipped, leaving the lane blank there.
    if (column < 0 || column >= static_cast<double>(columns.size())) continue;
    const WavePeak& peak = columns[static_cast<std::size_t>(column)];
    const float x = lane.x + offset + static_cast<float>(i);
    // Brighter where the low bands carry the sound, bluer where the high ones do: the
    // sections of the music differ in colour as well as in loudness.
    const auto& bands = c.music->relativeBandsAt(static_cast<int>(column * view.rowsPerPixel()));
    // Averages bands 0 to 2 and bands 5 to 7. For example, low 0.5 with high 0 gives the colour
    // (160, 180, 120).
    const float low = (bands[0] + bands[1] + bands[2]) / 3;
    const float high = (bands[5] + bands[6] + bands[7]) / 3;
    const ImU32 colour = IM_COL32(static_cast<int>(90 + 140 * low), static_cast<int>(150 + 60 * low),
                                  static_cast<int>(120 + 130 * high), 255);
    // peak.high is drawn above the middle and peak.low below it. The +1 keeps a silent column one
    // pixel tall. When both band averages are zero, the plain wave colour is used.
    draw->AddLine(at(x, middle - half * peak.high), at(x, middle - half * peak.low + 1), low + high > 0 ? colour : waveColour);
  }
  if (c.state.bands) {
    // Each band a strip, runs of equal level drawn as one rectangle.
    const ScreenRect& strip = geometry_.bands;
    const float bandHeight = strip.height / MusicOverview::bandCount;
    for (int band = 0; band < MusicOverview::bandCount; ++band) {
      // Band 0 sits at the bottom of the strip and each higher band one strip above.
      const float top = strip.bottom() - (band + 1) * bandHeight;
      int runStart = 0;
      int runLevel = -1;
      // The loop runs one step past width. That last step has level -1, which differs from every
      // run and so flushes the final run.
      for (int i = 0; i <= width + 1; ++i) {
        int level = -1;
        if (i <= width) {
          const double row = view.rowAt(i);
          const float value =
              row >= 0 ? c.music->relativeBandsAt(static_cast<int>(row))[static_cast<std::size_t>(band)] : 0;
          // Levels are rounded to 0 through 15: a value of 0.5 gives 8. Rows before 0 give 0.
          level = static_cast<int>(value * 15 + 0.5f);
        }
        if (level == runLevel) continue;
        // Only runs above level 0 are drawn, so quiet stretches and the first pass (level -1)
        // leave the strip dark.
        if (runLevel > 0) {
          draw->AddRectFilled(at(strip.x + runStart, top), at(strip.x + i, top + bandHeight - 1),
                              heat(static_cast<float>(runLevel) / 15));
        }
        runStart = i;
        runLevel = level;
      }
    }
  }
  draw->PopClipRect();
}

// [SECTION] Grid, loop and play head

void TimelinePanel::drawGrid(TimelineContext& c) {
  const TimelineView& view = c.state.view;
  const ScreenRect& tracks = geometry_.tracks;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Clipped from the top of the music lane, so the lines cross the music and bands as well as the
  // rows.
  draw->PushClipRect(at(tracks.x, geometry_.music.y), bottomRight(tracks), true);
  const RulerScale scale = rulerScaleFor(view.pixelsPerRow());
  const auto [firstShown, lastShown] = shownRows(view, tracks.width);
  // Beat lines every 8 rows when the scale shows them. Otherwise there is one line per labelled
  // bar: barLabelEvery 4 gives a line every 128 rows.
  const int step = scale.beatLines ? 8 : 32 * scale.barLabelEvery;
  // Rounded down to a multiple of step and never below row 0.
  const int first = std::max(0, static_cast<int>(std::floor(firstShown)) / step * step);
  // Stops at both the right edge of the view and the end of the demo.
  for (int row = first; row <= lastShown && row <= c.totalRows; row += step) {
    const float x = tracks.x + static_cast<float>(view.xOf(row));
    draw->AddLine(at(x, geometry_.music.y), at(x, tracks.bottom()), row % 32 == 0 ? barLineColour : beatLineColour);
  }
  draw->PopClipRect();
}

void TimelinePanel::drawLoopAndPlayHead(TimelineContext& c) {
  const TimelineView& view = c.state.view;
  const ScreenRect& ruler = geometry_.ruler;
  const ScreenRect& tracks = geometry_.tracks;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(topLeft(ruler), bottomRight(tracks), true);
  // The loop shows while looping is on, and also while a Shift-drag on the ruler is still setting
  // it.
  if (c.looping || gesture_ == Gesture::Loop) {
    const float x0 = ruler.x + static_cast<float>(view.xOf(c.loopRows[0]));
    // The +1 takes in the last loop row's width: rows 32 to 63 span from the x of row 32 to the x
    // of row 64.
    const float x1 = ruler.x + static_cast<float>(view.xOf(c.loopRows[1] + 1));
    draw->AddRectFilled(at(x0, ruler.y + 26), at(x1, ruler.bottom()), loopColour);
    // A faint wash of the loop colour over the rows below the ruler.
    draw->AddRectFilled(at(x0, ruler.bottom()), at(x1, tracks.bottom()), IM_COL32(80, 170, 255, 16));
    draw->AddLine(at(x0, ruler.y), at(x0, tracks.bottom()), loopEdgeColour);
    draw->AddLine(at(x1, ruler.y), at(x1, tracks.bottom()), loopEdgeColour);
  }
  const float x = ruler.x + static_cast<float>(view.xOf(c.transport.place().row));
  draw->AddLine(at(x, ruler.y), at(x, tracks.bottom()), playHeadColour, 2);
  draw->AddTriangleFilled(at(x - 5, ruler.y), at(x + 5, ruler.y), at(x, ruler.y + 7), playHeadColour);
  draw->PopClipRect();
}

void TimelinePanel::drawBox() {
  // No box until the pointer has moved past clickSlop, so a plain click shows none. The corners
  // are screen pixels and can come in either order.
  if (gesture_ != Gesture::Box || !movedEnough_) return;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 a(std::min(startX_, lastX_), std::min(startY_, lastY_));
  const ImVec2 b(std::max(startX_, lastX_), std::max(startY_, lastY_));
  draw->AddRectFilled(a, b, boxColour);
  draw->AddRect(a, b, selectedColour);
}

// [SECTION] Rows

void TimelinePanel::drawRows(TimelineContext& c) {
  const TimelineState& s = c.state;
  const TimelineView& view = s.view;
  const ScreenRect& tracks = geometry_.tracks;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(topLeft(tracks), bottomRight(tracks), true);
  const auto [firstShown, lastShown] = shownRows(view, tracks.width);
  bool alternate = false;
  for (const TimelineRow& r : geometry_.rows) {
    if (r.rect.bottom() < tracks.y || r.rect.y > tracks.bottom()) continue;
    const ImVec2 left(tracks.x, r.rect.y);
    const ImVec2 right(tracks.right(), r.rect.bottom());
    if (r.group) {
      draw->AddRectFilled(left, right, groupColour);
      // Restarting the alternation after each title makes every group's first track use rowColour.
      alternate = false;
      continue;
    }
    draw->AddRectFilled(left, right,
                        r.name == c.currentTrack ? currentRowColour : alternate ? rowAlternateColour : rowColour);
    alternate = !alternate;
    // In curves mode only the backgrounds are drawn here; drawCurves draws the keys.
    if (s.curves) continue;
    const SyncTrack* track = c.edits.track(r.name);
    if (track == nullptr) continue;
    const float y = r.rect.y + r.rect.height / 2;
    const bool named = hasNamedValues(r.name);
    // lastX starts far off to the left, so the first key is never merged with a previous one.
    float lastX = -1e9f;
    int lastType = -1;
    auto from = firstKeyFrom(*track, firstShown);
    // The key before the view still draws its ramp into it.
    if (from != track->keys.begin()) --from;
    // Walks from the key before the view through the last shown row, so keys past the right edge
    // are not visited.
    for (auto it = from; it != track->keys.end() && it->row <= lastShown; ++it) {
      const float x = tracks.x + static_cast<float>(view.xOf(it->row));
      const auto next = std::next(it);
      const float nextX = next != track->keys.end() ? tracks.x + static_cast<float>(view.xOf(next->row)) : tracks.right();
      // The way to the next key: a ramp for the moving kinds, nothing for a hold.
      if (it->type != 0 && next != track->keys.end()) {
        // Keeps the type's colour but sets its alpha byte to 0x80, so the ramp is drawn half
        // transparent. The last key has no next key and draws no ramp.
        draw->AddLine(at(x, y), at(nextX, y), (colourOf(it->type) & 0x00FFFFFF) | 0x80000000, 2);
      }
      // A value name is drawn only where the gap to the next key exceeds 30 pixels and the label
      // plus 12 pixels fits inside it.
      if (named && nextX - x > 30) {
        const std::string label = shortValueName(r.name, it->value, c.sceneCount);
        if (ImGui::CalcTextSize(label.c_str()).x + 12 < nextX - x) {
          draw->AddText(at(x + 7, r.rect.y + 1), dimTextColour, label.c_str());
        }
      }
      // Keys that fall on the pixel of the one before are drawn once.
      const bool selected = s.selection.contains({r.name, it->row});
      // A selected key is never merged with the one before it, so it stays visible.
      if (std::abs(x - lastX) < 1 && it->type == lastType && !selected) continue;
      drawMark(draw, x, y, it->type, selected);
      lastX = x;
      lastType = it->type;
    }
  }
  draw->PopClipRect();
}

// [SECTION] Curves

void TimelinePanel::fitCurveRange(TimelineContext& c) {
  if (gesture_ == Gesture::Curve) return;  // the scale holds still under a dragged key
  const TimelineView& view = c.state.view;
  // Samples every 4 pixels across the width for each shown track, so the range follows the values
  // between keys, not just at them.
  double low = 1e30;
  double high = -1e30;
  for (const std::string& name : c.state.selectedTracks(c.currentTrack)) {
    const SyncTrack* track = c.edits.track(name);
    if (track == nullptr) continue;
    for (float x = 0; x <= geometry_.tracks.width; x += 4) {
      const double value = trackValueAt(*track, std::max(0.0, view.rowAt(x)));
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  // With no shown track nothing was sampled and low stays above high, so the range falls back to 0
  // to 1.
  if (low > high) {
    low = 0;
    high = 1;
  }
  // A flat curve sits in the middle rather than on an edge.
  const double margin = std::max(0.1 * (high - low), 0.5);
  curveLow_ = low - margin;
  curveHigh_ = high + margin;
}

double TimelinePanel::yOf(double value) const {
  const ScreenRect& area = geometry_.tracks;
  const double span = area.height - 2 * curveMargin;
  // A linear map with curveLow_ curveMargin above the bottom and curveHigh_ curveMargin below the
  // top. In a 116-pixel area with range 0 to 10, value 5 lands 58 pixels above the bottom. valueAt
  // below is its inverse.
  return area.bottom() - curveMargin - (value - curveLow_) / (curveHigh_ - curveLow_) * span;
}

double TimelinePanel::valueAt(double y) const {
  const ScreenRect& area = geometry_.tracks;
  const double span = area.height - 2 * curveMargin;
  return curveLow_ + (area.bottom() - curveMargin - y) / span * (curveHigh_ - curveLow_);
}

void TimelinePanel::drawCurves(TimelineContext& c) {
  // The range is refitted every frame before anything is drawn, so it follows the view, except
  // while a key is dragged.
  fitCurveRange(c);
  const TimelineState& s = c.state;
  const TimelineView& view = s.view;
  const ScreenRect& area = geometry_.tracks;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(topLeft(area), bottomRight(area), true);
  draw->AddRectFilled(topLeft(area), bottomRight(area), IM_COL32(18, 20, 24, 235));
  // Three value lines: the range's ends and its middle.
  for (double value : {curveLow_ + 0.1 * (curveHigh_ - curveLow_), (curveLow_ + curveHigh_) / 2,
                       curveHigh_ - 0.1 * (curveHigh_ - curveLow_)}) {
    const float y = static_cast<float>(yOf(value));
    draw->AddLine(at(area.x, y), at(area.right(), y), beatLineColour);
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    // Each label goes 14 pixels above its line, with up to three significant digits.
    draw->AddText(at(area.x + 4, y - 14), dimTextColour, text);
  }
  const std::vector<std::string> shown = s.selectedTracks(c.currentTrack);
  const auto [firstShown, lastShown] = shownRows(view, area.width);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const SyncTrack* track = c.edits.track(shown[i]);
    if (track == nullptr) continue;
    const ImU32 colour = curveColours[i % std::size(curveColours)];
    std::vector<ImVec2> line;
    // Sampled every 2 pixels. Rows left of row 0 take the value at 0, so the curve runs flat
    // before the demo starts.
    for (float x = 0; x <= area.width + 2; x += 2) {
      const double row = std::max(0.0, view.rowAt(x));
      line.push_back(at(area.x + x, static_cast<float>(yOf(trackValueAt(*track, row)))));
    }
    draw->AddPolyline(line.data(), static_cast<int>(line.size()), colour, 0, 1.5f);
    // Unlike the dope sheet, this starts at the first key in view; no ramp needs the key before
    // it.
    for (auto it = firstKeyFrom(*track, firstShown); it != track->keys.end() && it->row <= lastShown; ++it) {
      const float x = area.x + static_cast<float>(view.xOf(it->row));
      const float y = static_cast<float>(yOf(it->value));
      const bool selected = s.selection.contains({shown[i], it->row});
      draw->AddCircleFilled(at(x, y), selected ? 5.0f : 4.0f, selected ? selectedColour : colour, 12);
      draw->AddCircle(at(x, y), selected ? 5.0f : 4.0f, IM_COL32(10, 10, 10, 255), 12);
    }
    // The shown tracks' names are stacked 14 pixels apart at the top right, each in its curve's
    // colour.
    draw->AddText(at(area.right() - 200, area.y + 4 + 14 * static_cast<float>(i)), colour, shown[i].c_str());
  }
  if (shown.empty()) draw->AddText(at(area.x + 8, area.y + 8), dimTextColour, "pick a track by its name");
  draw->PopClipRect();
}

std::optional<KeyRef> TimelinePanel::curveKeyNear(TimelineContext& c, float x, float y) const {
  const TimelineView& view = c.state.view;
  std::optional<KeyRef> best;
  // The reach here is 7 pixels measured in both x and y. Using <= keeps the later key, and on ties
  // the later track in the list.
  float bestDistance = keyReach + 2;
  for (const std::string& name : c.state.selectedTracks(c.currentTrack)) {
    const SyncTrack* track = c.edits.track(name);
    if (track == nullptr) continue;
    // The row window keeps the scan to keys within the reach horizontally; the distance test then
    // checks the vertical part as well.
    const double reachRows = (keyReach + 2) * view.rowsPerPixel();
    const double row = view.rowAt(x - geometry_.tracks.x);
    for (auto it = firstKeyFrom(*track, row - reachRows); it != track->keys.end() && it->row <= row + reachRows; ++it) {
      const float dx = geometry_.tracks.x + static_cast<float>(view.xOf(it->row)) - x;
      const float dy = static_cast<float>(yOf(it->value)) - y;
      const float distance = std::sqrt(dx * dx + dy * dy);
      if (distance <= bestDistance) {
        best = KeyRef{name, it->row};
        bestDistance = distance;
      }
    }
  }
  return best;
}

// [SECTION] Mouse

void TimelinePanel::handleMouse(TimelineContext& c) {
  const ImGuiIO& io = ImGui::GetIO();
  const float x = io.MousePos.x;
  const float y = io.MousePos.y;
  // The time rectangle runs from the ruler's top to the rows' bottom. The names rectangle covers
  // only the rows' part of the names column.
  const ScreenRect time{geometry_.ruler.x, geometry_.ruler.y, geometry_.ruler.width,
                        geometry_.tracks.bottom() - geometry_.ruler.y};
  const ScreenRect names{geometry_.names.x, geometry_.tracks.y, geometry_.names.width, geometry_.tracks.height};
  const bool hovered = ImGui::IsWindowHovered();

  // Once a gesture has started, it keeps the mouse even when the pointer leaves the window. Any
  // held button keeps it going, and it ends only when all three are up.
  if (gesture_ != Gesture::None) {
    lastX_ = x;
    lastY_ = y;
    // movedEnough_ stays set once the pointer has moved more than 3 pixels, even if it comes back
    // to the start.
    if (std::abs(x - startX_) > clickSlop || std::abs(y - startY_) > clickSlop) movedEnough_ = true;
    const bool held = io.MouseDown[ImGuiMouseButton_Left] || io.MouseDown[ImGuiMouseButton_Right] ||
                      io.MouseDown[ImGuiMouseButton_Middle];
    if (held) {
      followGesture(c);
    } else {
      endGesture(c);
    }
    return;
  }
  if (!hovered) return;

  if (io.MouseWheel != 0) {
    // Over the time area the wheel zooms around the pointer. Over the names it scrolls the rows 3
    // tracks (51 pixels) per notch.
    if (time.contains(x, y)) {
      c.state.view.zoomAround(x - time.x, io.MouseWheel);
    } else if (names.contains(x, y)) {
      c.state.trackScroll = clampedScroll(geometry_, c.state.trackScroll - io.MouseWheel * 3 * timelineTrackHeight);
    }
  }
  for (int button : {ImGuiMouseButton_Left, ImGuiMouseButton_Right, ImGuiMouseButton_Middle}) {
    // The first button clicked over the time area or the names starts the gesture. A click
    // elsewhere starts none.
    if (ImGui::IsMouseClicked(button) && (time.contains(x, y) || names.contains(x, y))) {
      startX_ = lastX_ = x;
      startY_ = lastY_ = y;
      movedEnough_ = false;
      startGesture(c, button);
      break;
    }
  }
}

void TimelinePanel::startGesture(TimelineContext& c, int button) {
  const ImGuiIO& io = ImGui::GetIO();
  TimelineState& s = c.state;
  const float x = startX_;
  const float y = startY_;
  // Right and middle buttons always pan.
  if (button != ImGuiMouseButton_Left) {
    gesture_ = Gesture::Pan;
    return;
  }
  // Clicks on the names are immediate and start no gesture. A title toggles its fold, Ctrl toggles
  // a track's pick and makes it current, and a plain click clears the picks and makes the track
  // current.
  if (geometry_.names.contains(x, y) && y >= geometry_.tracks.y) {
    const TimelineRow* row = rowAtHeight(geometry_, y);
    if (row == nullptr) return;
    if (row->group) {
      // erase returns 0 when the name was absent, and then it is inserted, so each click flips the
      // fold.
      if (!s.folded.erase(row->name)) s.folded.insert(row->name);
    } else if (io.KeyCtrl) {
      if (!s.pickedTracks.erase(row->name)) s.pickedTracks.insert(row->name);
      c.currentTrack = row->name;
    } else {
      s.pickedTracks.clear();
      c.currentTrack = row->name;
    }
    return;  // a click, no gesture
  }
  // Over the ruler or the music, Shift starts a loop from the clicked row. Otherwise the click
  // scrubs: the transport is paused and its earlier pause state kept for endGesture.
  if (y < geometry_.tracks.y) {
    // The ruler or the music.
    if (io.KeyShift) {
      gesture_ = Gesture::Loop;
      loopAnchor_ = std::max(0, static_cast<int>(std::floor(s.view.rowAt(x - geometry_.ruler.x))));
      c.loopRows = {loopAnchor_, loopAnchor_};
      return;
    }
    gesture_ = Gesture::Scrub;
    scrubWasPaused_ = c.transport.paused();
    c.transport.requestPause(true);
    // -1 matches no row, so the first scrubTo always requests its row.
    lastScrubRow_ = -1;
    scrubTo(c, x);
    return;
  }
  // The selection is saved so that a Shift box can add to it in endGesture.
  selectionBefore_ = s.selection;
  if (s.curves) {
    if (const std::optional<KeyRef> key = curveKeyNear(c, x, y)) {
      // Remembered so that endGesture can narrow the selection to this key when the press was a
      // click rather than a drag.
      clickedSelected_ = s.selection.contains(*key);
      if (io.KeyShift) {
        s.selection.toggle(*key);
        // Shift on a selected key takes it out, and gesture_ stays None, so nothing is dragged.
        if (!s.selection.contains(*key)) return;
      } else if (!clickedSelected_) {
        s.selection.clear();
        s.selection.add(*key);
      }
      gesture_ = Gesture::Curve;
      grabbed_ = key;
      // The pointer's offset from the key keeps the key from jumping to the pointer: pressing at
      // row 40.3 on key 40 gives 0.3.
      grabOffsetRows_ = s.view.rowAt(x - geometry_.tracks.x) - key->row;
      grabValue_ = valueAt(y);
      // The drag is made after the selection is settled, so it records the keys as they now stand.
      drag_.emplace(c.edits, s.selection, "drag");
      return;
    }
    // A press on the curves that misses every key starts a box.
    gesture_ = Gesture::Box;
    return;
  }
  const TimelineRow* row = rowAtHeight(geometry_, y);
  if (row != nullptr && !row->group) {
    const SyncTrack* track = c.edits.track(row->name);
    // A press on a track row makes it current even on empty space.
    c.currentTrack = row->name;
    if (track != nullptr) {
      if (const std::optional<int> keyRow = keyNear(*track, s.view, x - geometry_.tracks.x)) {
        const KeyRef key{row->name, *keyRow};
        clickedSelected_ = s.selection.contains(key);
        if (io.KeyShift) {
          s.selection.toggle(key);
          if (!s.selection.contains(key)) return;  // taken out: nothing to drag
        } else if (!clickedSelected_) {
          s.selection.clear();
          s.selection.add(key);
        }
        gesture_ = Gesture::Move;
        grabbed_ = key;
        grabOffsetRows_ = s.view.rowAt(x - geometry_.tracks.x) - key.row;
        drag_.emplace(c.edits, s.selection);
        return;
      }
    }
  }
  gesture_ = Gesture::Box;
}

void TimelinePanel::scrubTo(TimelineContext& c, double x) {
  const int row = std::clamp(static_cast<int>(std::floor(c.state.view.rowAt(x - geometry_.ruler.x))), 0,
                             std::max(0, static_cast<int>(c.totalRows) - 1));
  // Requests only when the row changes, so holding still sends nothing new each frame.
  if (row == lastScrubRow_) return;
  lastScrubRow_ = row;
  c.transport.requestRow(row);
}

void TimelinePanel::followGesture(TimelineContext& c) {
  const ImGuiIO& io = ImGui::GetIO();
  TimelineState& s = c.state;
  switch (gesture_) {
    case Gesture::Scrub: scrubTo(c, lastX_); break;
    case Gesture::Loop: {
      const int row = std::max(0, static_cast<int>(std::floor(s.view.rowAt(lastX_ - geometry_.ruler.x))));
      // Ordered, so the loop can be dragged either way from its anchor.
      c.loopRows = {std::min(row, loopAnchor_), std::max(row, loopAnchor_)};
      break;
    }
    case Gesture::Pan:
      // Panning moves the view sideways and scrolls the rows up or down in the same drag.
      s.view.panBy(io.MouseDelta.x);
      s.trackScroll = clampedScroll(geometry_, s.trackScroll - io.MouseDelta.y);
      break;
    case Gesture::Move:
    case Gesture::Curve: {
      // Nothing moves until the pointer passes clickSlop, so a click never shifts keys.
      if (!movedEnough_ || !drag_ || !grabbed_) break;
      // The row where the grabbed key should go, with the grab offset taken back out.
      const double target = s.view.rowAt(lastX_ - geometry_.tracks.x) - grabOffsetRows_;
      // Alt gives a grid of 1, landing on any row.
      const int grid = io.KeyAlt ? 1 : rowsOf(s.snap);
      // For example, key 40 dragged to target 47.6 on an 8-row grid lands on 48, a delta of 8.
      int rowDelta = KeyDrag::rowDeltaFor(grabbed_->row, target, grid);
      float valueDelta = 0;
      if (gesture_ == Gesture::Curve) {
        // Ctrl holds the rows still on the curves, so only the values change.
        if (io.KeyCtrl) rowDelta = 0;
        valueDelta = static_cast<float>(valueAt(lastY_) - grabValue_);
        // Values that name things move from name to name.
        if (hasNamedValues(grabbed_->track)) valueDelta = std::round(valueDelta);
      }
      // moveBy always measures from the keys' places before the drag, so the selection is replaced
      // each frame with where the keys are now.
      s.selection = drag_->moveBy(c.edits, rowDelta, valueDelta);
      break;
    }
    case Gesture::Box:
    case Gesture::None: break;
  }
}

void TimelinePanel::endGesture(TimelineContext& c) {
  const ImGuiIO& io = ImGui::GetIO();
  TimelineState& s = c.state;
  switch (gesture_) {
    // Puts the transport back into the pause state it had before the scrub.
    case Gesture::Scrub: c.transport.requestPause(scrubWasPaused_); break;
    case Gesture::Loop: c.looping = true; break;
    case Gesture::Move:
    case Gesture::Curve:
      // Sealing closes the drag's single undo step, so the next change starts a step of its own.
      if (drag_) drag_->end(c.edits);
      // A click on a key of a selection (no drag) picks that key alone.
      if (!movedEnough_ && clickedSelected_ && !io.KeyShift && grabbed_) {
        s.selection.clear();
        s.selection.add(*grabbed_);
      }
      break;
    case Gesture::Box: {
      // A click on empty space clears the selection unless Shift is held.
      if (!movedEnough_) {
        if (!io.KeyShift) s.selection.clear();
        break;
      }
      // With Shift the box adds to the selection from before the press; otherwise it replaces it.
      std::set<KeyRef> picked = io.KeyShift ? selectionBefore_.keys() : std::set<KeyRef>{};
      const float top = std::min(startY_, lastY_);
      const float bottom = std::max(startY_, lastY_);
      const double fromX = std::min(startX_, lastX_) - geometry_.tracks.x;
      const double toX = std::max(startX_, lastX_) - geometry_.tracks.x;
      if (s.curves) {
        for (const std::string& name : s.selectedTracks(c.currentTrack)) {
          const SyncTrack* track = c.edits.track(name);
          if (track == nullptr) continue;
          // On the curves, a key counts when its row lies in the box's x range and its value's
          // height lies within the box's top and bottom.
          for (const KeyRef& key : keysBetween({track}, s.view, fromX, toX)) {
            const double y = yOf(c.edits.keyAt(name, key.row)->value);
            if (y >= top && y <= bottom) picked.insert(key);
          }
        }
      } else {
        std::vector<const SyncTrack*> tracks;
        for (const TimelineRow& row : geometry_.rows) {
          // On the dope sheet, a track counts when its row overlaps the box vertically.
          if (row.group || row.rect.bottom() <= top || row.rect.y >= bottom) continue;
          if (row.rect.y + row.rect.height / 2 < geometry_.tracks.y) continue;  // scrolled away
          if (const SyncTrack* track = c.edits.track(row.name)) tracks.push_back(track);
        }
        const std::set<KeyRef> inside = keysBetween(tracks, s.view, fromX, toX);
        picked.insert(inside.begin(), inside.end());
      }
      // The selection is replaced as a whole with the picked set.
      s.selection.set(std::move(picked));
      break;
    }
    case Gesture::Pan:
    case Gesture::None: break;
  }
  // Reset after every gesture, so the next press starts fresh. drag_ is dropped only after end()
  // has sealed its step.
  gesture_ = Gesture::None;
  drag_.reset();
  grabbed_.reset();
}
