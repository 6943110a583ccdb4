// A uniform grid over the logo's stars (Scene2), so that the particle pass looks only at
// the stars near a particle instead of at all of them. Each cell lists its stars and a
// clearance: no star lies closer than that to any point of the cell. The stars never
// move, so the grid is built once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/vector_types.h"

struct StarGrid {
  // What building a grid may cost, whatever the stars: cells in all (the cells grow to
  // fit), and cells and stars visited by the searches for the exact clearances.
  static constexpr std::size_t maxCells = 1 << 16;
  static constexpr std::int64_t clearanceVisits = std::int64_t{1} << 25;

  // One cell as the shader reads it (std430).
  struct Cell {
    std::uint32_t first = 0;  // into `order`
    std::uint32_t count = 0;
    float clearance = 0;      // no star is nearer to any point of the cell
    float unused = 0;
  };

  Vec2 origin{0, 0};  // lower left corner of cell (0, 0)
  float cellSize = 1;
  IVec2 dimensions{1, 1};  // cells across (x, the columns) and up (y, the rows)
  std::vector<Cell> cells;            // row by row from the bottom
  std::vector<std::uint32_t> order;   // star indices, cell by cell
};

// The grid of cells `cellSize` wide over the stars' bounding box, or wider ones when that
// would take more than maxCells. The stars must be finite.
StarGrid buildStarGrid(std::span<const Vec2> stars, float cellSize);

// Distance from `at` to the nearest star, searching the grid ring by ring from its cell
// and stopping once no unvisited star can be nearer than `reach` or the best so far. Returns
// a value above `reach` when no star lies within it. The shader searches the same way.
float nearestStarDistance(const StarGrid& grid, std::span<const Vec2> stars, Vec2 at, float reach);
static_assert(sizeof(StarGrid::Cell) == 16);
