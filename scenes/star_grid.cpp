#include "scenes/star_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float noStar = std::numeric_limits<float>::max();

int cellIndex(float at, float origin, float size, int cells) {
  const int i = static_cast<int>(std::floor((at - origin) / size));
  return std::clamp(i, 0, cells - 1);
}

}  // namespace

StarGrid buildStarGrid(std::span<const Vec2> stars, float cellSize) {
  StarGrid grid;
  grid.cellSize = cellSize;
  if (stars.empty()) {
    grid.cells.resize(1);
    grid.cells[0].clearance = noStar;
    return grid;
  }
  Vec2 low = stars[0], high = stars[0];
  for (const Vec2& s : stars) {
    low = {std::min(low.x, s.x), std::min(low.y, s.y)};
    high = {std::max(high.x, s.x), std::max(high.y, s.y)};
  }
  grid.origin = low;
  int columns = std::max(1, static_cast<int>(std::ceil((high.x - low.x) / cellSize)));
  int rows = std::max(1, static_cast<int>(std::ceil((high.y - low.y) / cellSize)));
  // A star on the far edge belongs to the last cell.
  columns += (low.x + columns * cellSize <= high.x) ? 1 : 0;
  rows += (low.y + rows * cellSize <= high.y) ? 1 : 0;
  grid.dimensions = {columns, rows};

  const auto cellCount = static_cast<size_t>(columns) * rows;
  grid.cells.assign(cellCount, {});
  std::vector<std::uint32_t> cellOf(stars.size());
  for (size_t i = 0; i < stars.size(); ++i) {
    const int x = cellIndex(stars[i].x, low.x, cellSize, columns);
    const int y = cellIndex(stars[i].y, low.y, cellSize, rows);
    cellOf[i] = static_cast<std::uint32_t>(y * columns + x);
    grid.cells[cellOf[i]].count++;
  }
  std::uint32_t first = 0;
  for (StarGrid::Cell& cell : grid.cells) {
    cell.first = first;
    first += cell.count;
    cell.count = 0;
  }
  grid.order.resize(stars.size());
  for (size_t i = 0; i < stars.size(); ++i) {
    StarGrid::Cell& cell = grid.cells[cellOf[i]];
    grid.order[cell.first + cell.count++] = static_cast<std::uint32_t>(i);
  }

  // Clearance: the nearest star from the cell's centre, less half the cell's diagonal,
  // and a little less again so that rounding never makes it too large.
  const float halfDiagonal = cellSize * 0.70710678f;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      StarGrid::Cell& cell = grid.cells[static_cast<size_t>(y) * columns + x];
      const Vec2 centre{low.x + (x + 0.5f) * cellSize, low.y + (y + 0.5f) * cellSize};
      const float nearest = nearestStarDistance(grid, stars, centre, noStar);
      cell.clearance = std::max(0.0f, (nearest - halfDiagonal) * 0.999f - cellSize * 0.001f);
    }
  }
  return grid;
}

float nearestStarDistance(const StarGrid& grid, std::span<const Vec2> stars, Vec2 at, float reach) {
  if (stars.empty()) return noStar;
  const float size = grid.cellSize;
  const int columns = grid.dimensions.x;
  const int rows = grid.dimensions.y;
  const int cx = static_cast<int>(std::floor(std::clamp((at.x - grid.origin.x) / size, -1e6f, 1e6f)));
  const int cy = static_cast<int>(std::floor(std::clamp((at.y - grid.origin.y) / size, -1e6f, 1e6f)));
  const int lastRing = std::max({cx, columns - 1 - cx, cy, rows - 1 - cy});
  float best = noStar;
  auto visit = [&](int x, int y) {
    const StarGrid::Cell& cell = grid.cells[static_cast<size_t>(y) * columns + x];
    for (std::uint32_t j = cell.first; j < cell.first + cell.count; ++j) {
      const Vec2 s = stars[grid.order[j]];
      best = std::min(best, std::hypot(at.x - s.x, at.y - s.y));
    }
  };
  for (int k = 0; k <= lastRing; ++k) {
    // Every cell of ring k lies at least k - 1 cells away.
    if ((k - 1) * size > std::min(best, reach) + size * 0.001f) break;
    const int x0 = std::max(cx - k, 0), x1 = std::min(cx + k, columns - 1);
    for (int y : {cy - k, cy + k}) {
      if (y < 0 || y >= rows) continue;
      for (int x = x0; x <= x1; ++x) visit(x, y);
      if (k == 0) break;
    }
    if (k == 0) continue;
    const int y0 = std::max(cy - k + 1, 0), y1 = std::min(cy + k - 1, rows - 1);
    for (int x : {cx - k, cx + k}) {
      if (x < 0 || x >= columns) continue;
      for (int y = y0; y <= y1; ++y) visit(x, y);
    }
  }
  return best;
}
