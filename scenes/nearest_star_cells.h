// Where Scene2's particle pass finds the star nearest to a particle. A fine grid over the
// screen (and a margin around it) lists for each cell the few stars that can be the
// nearest one to some point of the cell, ordered by how close they can come to it. A
// particle then looks at its cell's list until the rest lie farther than the nearest star
// found, or than the distance at which a star could still light it, whichever is less.
//
// The lists keep every star that a float distance could make the nearest: a star is left
// out of a cell only when another is nearer to every point of the cell by a margin that
// rounding cannot close. So the nearest distance found is the one a search of all stars
// finds, bit for bit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/vector_types.h"

struct NearestStarCells {
  // One cell as the shader reads it (std430).
  struct Cell {
    std::uint32_t first = 0;  // into `candidates`
    std::uint32_t count = 0;
  };
  struct Candidate {
    Vec2 pos{0, 0};  // the star's place, as given
    float gap = 0;   // no point of the cell lies nearer to the star than this
    std::uint32_t star = 0;
  };

  Vec2 origin{0, 0};  // lower left corner of cell (0, 0)
  float cellSize = 1;
  IVec2 dimensions{0, 0};  // cells across and up; none when there are no stars
  std::vector<Cell> cells;  // row by row from the bottom
  std::vector<Candidate> candidates;  // cell by cell, each cell's by gap, then star index
};

// The cells `cellSize` wide over the box from `low` to `high`.
NearestStarCells buildNearestStarCells(std::span<const Vec2> stars, Vec2 low, Vec2 high, float cellSize);

// The cell that holds `at`, as the shader finds it; -1 outside the cells.
int nearestStarCellAt(const NearestStarCells& cells, Vec2 at);

// Distance from `at` (inside the cells) to the nearest star, looking no farther than
// `reach`: the shader's search. Returns a value above `reach` when no star lies within it.
float nearestStarDistance(const NearestStarCells& cells, Vec2 at, float reach);

static_assert(sizeof(NearestStarCells::Cell) == 8 && sizeof(NearestStarCells::Candidate) == 16);
