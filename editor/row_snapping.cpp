/*
 * Maps the snapping modes to their row counts and names, and rounds rows onto or up to a grid of
 * that many rows.
 */
#include "editor/row_snapping.h"

#include <algorithm>
#include <cmath>

int rowsOf(RowSnap snap) {
  switch (snap) {
    case RowSnap::Row: return 1;
    case RowSnap::Beat: return 8;
    case RowSnap::Bar: return 32;
  }
  return 1;
}

const char* nameOf(RowSnap snap) {
  switch (snap) {
    case RowSnap::Row: return "row";
    case RowSnap::Beat: return "beat";
    case RowSnap::Bar: return "bar";
  }
  return "row";
}

std::optional<RowSnap> rowSnapNamed(const std::string& name) {
  for (RowSnap snap : {RowSnap::Row, RowSnap::Beat, RowSnap::Bar}) {
    if (name == nameOf(snap)) return snap;
  }
  return std::nullopt;
}

int snappedRow(double row, int grid) {
  grid = std::max(grid, 1);
  // floor(x + 0.5) rounds halves up: on grid 8, row 12 gives 2 steps, so row 16; row 11.9 gives 1,
  // so row 8.
  const double steps = std::floor(row / grid + 0.5);
  return std::max(0, static_cast<int>(steps) * grid);
}

int roundedUpToGrid(int rows, int grid) {
  grid = std::max(grid, 1);
  if (rows <= 0) return 0;
  // 9 rows on grid 8 round up to 16; 8 stay 8.
  return (rows + grid - 1) / grid * grid;
}
