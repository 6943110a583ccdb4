// Where a dragged key lands: on the nearest row, beat (8 rows) or bar (32 rows), as the
// timeline's snapping says; Alt held while dragging lands on the nearest row whatever it says.
#pragma once

#include <optional>
#include <string>

enum class RowSnap { Row, Beat, Bar };

// 1, 8 or 32.
int rowsOf(RowSnap snap);
// "row", "beat", "bar".
const char* nameOf(RowSnap snap);
std::optional<RowSnap> rowSnapNamed(const std::string& name);

// The multiple of `grid` rows nearest to `row` (halves go up), never below 0.
int snappedRow(double row, int grid);

// The smallest multiple of `grid` that is at least `rows`.
int roundedUpToGrid(int rows, int grid);
