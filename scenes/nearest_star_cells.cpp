#include "scenes/nearest_star_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scenes/star_grid.h"

namespace {

// What float rounding may take off or add to a distance the shader computes (a few units
// in the last place of distances below 10), with room to spare.
constexpr double roundingMargin = 2e-5;
// Cells are built a little larger than they are, so that a point the shader's float
// arithmetic puts in a cell lies inside the cell as built.
constexpr double cellGrowth = 0.01;  // of the cell size, on every side
// Cells are gathered in blocks of this many across and up, which share one search of the
// stars around them.
constexpr int blockCells = 8;
// The cells of the grid the stars around a block are looked up in.
constexpr float searchCellSize = 0.02f;

struct Box {
  double x0, y0, x1, y1;
  double centreX() const { return (x0 + x1) / 2; }
  double centreY() const { return (y0 + y1) / 2; }
  double halfDiagonal() const { return length(x1 - x0, y1 - y0) / 2; }
  static double length(double x, double y) { return std::sqrt(x * x + y * y); }  // no overflow at these sizes
};

double distance(double x, double y, Vec2 s) { return Box::length(x - s.x, y - s.y); }

double gapTo(const Box& box, Vec2 s) {
  const double dx = std::max({box.x0 - s.x, 0.0, s.x - box.x1});
  const double dy = std::max({box.y0 - s.y, 0.0, s.y - box.y1});
  return Box::length(dx, dy);
}

// True when `t` is nearer than `s` to every point of the box, by more than rounding can
// close. The points nearer to t by a margin form a convex region, so the corners decide.
bool outshone(const Box& box, Vec2 s, Vec2 t) {
  for (const double x : {box.x0, box.x1}) {
    for (const double y : {box.y0, box.y1}) {
      if (!(distance(x, y, s) - distance(x, y, t) > roundingMargin)) return false;
    }
  }
  return true;
}

// The stars within `radius` of (x, y).
void starsAround(const StarGrid& grid, std::span<const Vec2> stars, double x, double y, double radius,
                 std::vector<std::uint32_t>& found) {
  found.clear();
  const double size = grid.cellSize;
  const auto column = [&](double at) {
    return static_cast<int>(std::clamp(std::floor((at - grid.origin.x) / size), 0.0, grid.dimensions.x - 1.0));
  };
  const auto row = [&](double at) {
    return static_cast<int>(std::clamp(std::floor((at - grid.origin.y) / size), 0.0, grid.dimensions.y - 1.0));
  };
  for (int cy = row(y - radius); cy <= row(y + radius); ++cy) {
    for (int cx = column(x - radius); cx <= column(x + radius); ++cx) {
      const StarGrid::Cell& cell = grid.cells[static_cast<size_t>(cy) * grid.dimensions.x + cx];
      if (cell.count == 0) continue;
      // Cells wholly outside the circle hold none of them (the grid's edge cells also
      // hold the stars on its far edge: the box is grown by a little).
      const Box box{grid.origin.x + cx * size - 1e-6, grid.origin.y + cy * size - 1e-6,
                    grid.origin.x + (cx + 1) * size + 1e-6, grid.origin.y + (cy + 1) * size + 1e-6};
      if (gapTo(box, {static_cast<float>(x), static_cast<float>(y)}) > radius + 1e-6) continue;
      for (std::uint32_t j = cell.first; j < cell.first + cell.count; ++j) {
        if (distance(x, y, stars[grid.order[j]]) <= radius) found.push_back(grid.order[j]);
      }
    }
  }
}

// The one of `among` nearest to (x, y), and its distance.
std::uint32_t nearestOf(std::span<const Vec2> stars, const std::vector<std::uint32_t>& among, double x, double y,
                        double& nearest) {
  nearest = std::numeric_limits<double>::max();
  std::uint32_t best = among.front();
  for (const std::uint32_t i : among) {
    const double d = distance(x, y, stars[i]);
    if (d < nearest) {
      nearest = d;
      best = i;
    }
  }
  return best;
}

// The stars of `among` that can be the nearest one to some point of the box: none is
// farther from every point of it than the star nearest to its centre.
void keepPossiblyNearest(std::span<const Vec2> stars, const Box& box, const std::vector<std::uint32_t>& among,
                         std::vector<std::uint32_t>& kept) {
  kept.clear();
  double nearest = 0;
  const std::uint32_t centreStar = nearestOf(stars, among, box.centreX(), box.centreY(), nearest);
  const double farthest = nearest + box.halfDiagonal() + roundingMargin;
  for (const std::uint32_t i : among) {
    if (gapTo(box, stars[i]) > farthest) continue;
    if (i != centreStar && outshone(box, stars[i], stars[centreStar])) continue;
    kept.push_back(i);
  }
}

}  // namespace

NearestStarCells buildNearestStarCells(std::span<const Vec2> stars, Vec2 low, Vec2 high, float cellSize) {
  NearestStarCells cells;
  cells.origin = low;
  cells.cellSize = cellSize;
  if (stars.empty()) return cells;
  const int columns = std::max(1, static_cast<int>(std::ceil((high.x - low.x) / cellSize)));
  const int rows = std::max(1, static_cast<int>(std::ceil((high.y - low.y) / cellSize)));
  cells.dimensions = {columns, rows};
  cells.cells.resize(static_cast<size_t>(columns) * rows);
  // The stars by place, to find those around a block of cells.
  const StarGrid grid = buildStarGrid(stars, searchCellSize);

  const double size = cellSize;
  const double growth = size * cellGrowth;
  auto boxOf = [&](int x0, int y0, int x1, int y1) {  // cells [x0, x1) x [y0, y1), grown
    return Box{low.x + x0 * size - growth, low.y + y0 * size - growth, low.x + x1 * size + growth,
               low.y + y1 * size + growth};
  };

  std::vector<std::uint32_t> around, blockStars, cellStars;
  std::vector<std::vector<NearestStarCells::Candidate>> lists(cells.cells.size());
  for (int by = 0; by < rows; by += blockCells) {
    for (int bx = 0; bx < columns; bx += blockCells) {
      const int ex = std::min(bx + blockCells, columns);
      const int ey = std::min(by + blockCells, rows);
      const Box block = boxOf(bx, by, ex, ey);
      // Every star that can be nearest to a point of the block lies within the nearest
      // distance from its centre plus its diagonal.
      const Vec2 centre{static_cast<float>(block.centreX()), static_cast<float>(block.centreY())};
      const double nearest = nearestStarDistance(grid, stars, centre, std::numeric_limits<float>::max());
      const double radius = (nearest + distance(block.centreX(), block.centreY(), centre)) * (1 + 1e-6) +
                            2 * block.halfDiagonal() + roundingMargin;
      starsAround(grid, stars, block.centreX(), block.centreY(), radius, around);
      keepPossiblyNearest(stars, block, around, blockStars);
      for (int y = by; y < ey; ++y) {
        for (int x = bx; x < ex; ++x) {
          const Box box = boxOf(x, y, x + 1, y + 1);
          keepPossiblyNearest(stars, box, blockStars, cellStars);
          auto& list = lists[static_cast<size_t>(y) * columns + x];
          for (const std::uint32_t i : cellStars) {
            const auto gap = static_cast<float>(std::max(0.0, gapTo(box, stars[i]) - roundingMargin));
            list.push_back({stars[i], gap, i});
          }
          std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.gap != b.gap ? a.gap < b.gap : a.star < b.star;
          });
        }
      }
    }
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    cells.cells[i] = {static_cast<std::uint32_t>(cells.candidates.size()), static_cast<std::uint32_t>(lists[i].size())};
    cells.candidates.insert(cells.candidates.end(), lists[i].begin(), lists[i].end());
  }
  return cells;
}

int nearestStarCellAt(const NearestStarCells& cells, Vec2 at) {
  const float gx = (at.x - cells.origin.x) / cells.cellSize;
  const float gy = (at.y - cells.origin.y) / cells.cellSize;
  if (!(gx >= 0 && gy >= 0 && gx < static_cast<float>(cells.dimensions.x) && gy < static_cast<float>(cells.dimensions.y))) {
    return -1;
  }
  return static_cast<int>(gy) * cells.dimensions.x + static_cast<int>(gx);
}

float nearestStarDistance(const NearestStarCells& cells, Vec2 at, float reach) {
  float best = std::numeric_limits<float>::max();
  const int index = nearestStarCellAt(cells, at);
  if (index < 0) return best;
  const NearestStarCells::Cell& cell = cells.cells[static_cast<size_t>(index)];
  for (std::uint32_t j = cell.first; j < cell.first + cell.count; ++j) {
    const NearestStarCells::Candidate& candidate = cells.candidates[j];
    if (candidate.gap > std::min(best, reach)) break;
    const Vec2 s = candidate.pos;
    best = std::min(best, std::sqrt((at.x - s.x) * (at.x - s.x) + (at.y - s.y) * (at.y - s.y)));
  }
  return best;
}
