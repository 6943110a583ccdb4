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

// The ring search of nearestStarDistance, counting the cells and stars it visits.
float nearestCounting(const StarGrid& grid, std::span<const Vec2> stars, Vec2 at, float reach, std::int64_t& visits) {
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
    visits += 1 + cell.count;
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

// For each cell, how many cells away (in the larger of the two directions) the nearest
// cell with a star lies: two sweeps over the grid.
std::vector<int> cellsToNearestStar(const StarGrid& grid) {
  const int columns = grid.dimensions.x, rows = grid.dimensions.y;
  const int far = columns + rows;
  std::vector<int> steps(grid.cells.size(), far);
  auto at = [&](int x, int y) -> int& { return steps[static_cast<size_t>(y) * columns + x]; };
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      int& d = at(x, y);
      if (grid.cells[static_cast<size_t>(y) * columns + x].count > 0) d = 0;
      if (x > 0) d = std::min(d, at(x - 1, y) + 1);
      if (y > 0) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (x + dx >= 0 && x + dx < columns) d = std::min(d, at(x + dx, y - 1) + 1);
        }
      }
    }
  }
  for (int y = rows - 1; y >= 0; --y) {
    for (int x = columns - 1; x >= 0; --x) {
      int& d = at(x, y);
      if (x + 1 < columns) d = std::min(d, at(x + 1, y) + 1);
      if (y + 1 < rows) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (x + dx >= 0 && x + dx < columns) d = std::min(d, at(x + dx, y + 1) + 1);
        }
      }
    }
  }
  return steps;
}

float clearanceFrom(float nearest, float cellSize) {
  // The nearest star from the cell's centre, less half the cell's diagonal, and a little
  // less again so that rounding never makes it too large.
  const float halfDiagonal = cellSize * 0.70710678f;
  return std::max(0.0f, (nearest - halfDiagonal) * 0.999f - cellSize * 0.001f);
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
  // Stars spread far apart would ask for more cells than are worth having: the cells grow
  // until they fit, which keeps every search exact and only makes it look at more stars.
  while ((std::ceil((static_cast<double>(high.x) - low.x) / cellSize) + 1) *
             (std::ceil((static_cast<double>(high.y) - low.y) / cellSize) + 1) >
         static_cast<double>(StarGrid::maxCells)) {
    cellSize *= 2;
  }
  grid.cellSize = cellSize;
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

  // Clearance from the nearest star, searched cell by cell while the searches stay within
  // their budget. Where stars crowd into a few cells or lie far apart, the cells left once
  // it is spent take a lower bound instead, from how many cells away the nearest star's
  // cell lies: a star k cells away is at least k - 1/2 cells from the centre. The shader
  // searches outward from any clearance that does not overstate, so both give the same
  // picture; the bound only makes it look at more cells.
  std::int64_t visits = 0;
  std::vector<int> steps;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      StarGrid::Cell& cell = grid.cells[static_cast<size_t>(y) * columns + x];
      const Vec2 centre{low.x + (x + 0.5f) * cellSize, low.y + (y + 0.5f) * cellSize};
      float nearest = 0;
      if (visits < StarGrid::clearanceVisits) {
        nearest = nearestCounting(grid, stars, centre, noStar, visits);
      } else {
        if (steps.empty()) steps = cellsToNearestStar(grid);
        const int k = steps[static_cast<size_t>(y) * columns + x];
        nearest = std::max(0.0f, (static_cast<float>(k) - 0.5f) * cellSize);
      }
      cell.clearance = clearanceFrom(nearest, cellSize);
    }
  }
  return grid;
}

float nearestStarDistance(const StarGrid& grid, std::span<const Vec2> stars, Vec2 at, float reach) {
  std::int64_t visits = 0;
  return nearestCounting(grid, stars, at, reach, visits);
}
