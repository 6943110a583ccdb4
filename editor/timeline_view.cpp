/*
 * Keeps the view's left row and zoom within bounds set by the demo's length and the time area's
 * width. Every change ends in clamp, which limits the zoom first and then the left row for that
 * zoom.
 */
#include "editor/timeline_view.h"

#include <algorithm>
#include <cmath>

namespace {

// Room beyond the ends, in widths of the view, so the first and last keys are not on the edge.
constexpr double margin = 0.05;

}  // namespace

void TimelineView::setBounds(double totalRows, double width) {
  totalRows_ = std::max(totalRows, 1.0);
  width_ = std::max(width, 1.0);
  clamp();
}

void TimelineView::clamp() {
  // With 1944 rows and 800 pixels, most is 1944 × 1.1 / 800 ≈ 2.673 rows a pixel, and fit's left
  // row of −97.2 lies between −106.9 and −87.5.
  const double most = totalRows_ * (1 + 2 * margin) / width_;
  rowsPerPixel_ = std::clamp(rowsPerPixel_, fewestRowsPerPixel, std::max(most, fewestRowsPerPixel));
  const double shown = width_ * rowsPerPixel_;
  const double lowest = -margin * shown;
  const double highest = std::max(lowest, totalRows_ + margin * shown - shown);
  firstRow_ = std::clamp(firstRow_, lowest, highest);
}

void TimelineView::zoomAround(double x, double notches) {
  // The row is read before the zoom changes, so pixel x shows it again afterwards unless clamp
  // moves the view at an end.
  const double row = rowAt(x);
  rowsPerPixel_ /= std::pow(zoomStep, notches);
  rowsPerPixel_ = std::clamp(rowsPerPixel_, fewestRowsPerPixel, totalRows_ * (1 + 2 * margin) / width_);
  firstRow_ = row - x * rowsPerPixel_;
  clamp();
}

void TimelineView::panBy(double pixels) {
  firstRow_ -= pixels * rowsPerPixel_;
  clamp();
}

void TimelineView::fit() {
  rowsPerPixel_ = totalRows_ * (1 + 2 * margin) / width_;
  firstRow_ = -margin * totalRows_;
  clamp();
}

void TimelineView::keepInSight(double row) {
  const double shown = width_ * rowsPerPixel_;
  if (row < firstRow_) {
    firstRow_ = row - 0.1 * shown;
  } else if (row > firstRow_ + shown) {
    firstRow_ = row - 0.9 * shown;
  }
  clamp();
}

void TimelineView::set(double firstRow, double rowsPerPixel) {
  if (!std::isfinite(firstRow) || !std::isfinite(rowsPerPixel) || rowsPerPixel <= 0) return;
  firstRow_ = firstRow;
  rowsPerPixel_ = rowsPerPixel;
  clamp();
}
