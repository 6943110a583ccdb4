// The stretch of the demo the timeline shows: the row at its left edge and the rows a
// pixel spans. The wheel zooms around the pointer, a drag pans, and fit shows it all.
#pragma once

class TimelineView {
 public:
  // Closest and farthest zoom: a row 40 pixels wide, and the whole demo in 20 pixels.
  static constexpr double fewestRowsPerPixel = 1.0 / 40;
  // Each notch of the wheel zooms by this factor.
  static constexpr double zoomStep = 1.25;

  TimelineView() = default;
  TimelineView(double firstRow, double rowsPerPixel) : firstRow_(firstRow), rowsPerPixel_(rowsPerPixel) {}

  double firstRow() const { return firstRow_; }
  double rowsPerPixel() const { return rowsPerPixel_; }
  double pixelsPerRow() const { return 1.0 / rowsPerPixel_; }

  // Pixels from the left edge of the time area, and back.
  double rowAt(double x) const { return firstRow_ + x * rowsPerPixel_; }
  double xOf(double row) const { return (row - firstRow_) / rowsPerPixel_; }

  // The demo's length in rows and the time area's width in pixels bound the view: it
  // never zooms out beyond the whole demo (with a margin) nor pans far past either end.
  void setBounds(double totalRows, double width);
  // `notches` of the wheel (positive zooms in) around the pixel `x`, which keeps its row.
  void zoomAround(double x, double notches);
  void panBy(double pixels);  // positive moves the picture right (earlier rows come in)
  // The whole demo in the width.
  void fit();
  // Scrolls just enough for `row` to be in sight.
  void keepInSight(double row);
  // Where a view read back from a file may be trusted: within the bounds.
  void set(double firstRow, double rowsPerPixel);

 private:
  void clamp();

  double firstRow_ = 0;
  double rowsPerPixel_ = 1;
  double totalRows_ = 1944;
  double width_ = 800;
};
