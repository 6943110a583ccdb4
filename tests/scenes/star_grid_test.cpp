/*
 * Checks buildStarGrid and nearestStarDistance against a brute-force search over the same star
 * list. Each test builds a grid once, then reads it through origin, cellSize and dimensions, with
 * each cell's first and count marking a range of order, whose entries index the star vector.
 * Random stars and query points come from crtRand, seeded at the start of each test, so every run
 * repeats the same cases.
 */
#include "scenes/star_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/crt_random.h"

namespace {

// Maps a crtRand() value linearly onto low..high, giving high exactly when it returns 32767.
float uniform(float low, float high) { return low + (high - low) * static_cast<float>(crtRand()) / 32767.0f; }

// Exact reference that measures every star; with no stars it returns the float maximum.
float bruteNearest(const std::vector<Vec2>& stars, Vec2 at) {
  float best = std::numeric_limits<float>::max();
  for (const Vec2& s : stars) best = std::min(best, std::hypot(at.x - s.x, at.y - s.y));
  return best;
}

// Stars along a few strokes, like a logo: dense lines with empty space between them.
std::vector<Vec2> strokeStars() {
  std::vector<Vec2> stars;
  // 400 stars 0.001 apart crowd about 20 to each 0.02 cell along this line, while most cells stay
  // empty.
  for (int i = 0; i < 400; ++i) stars.push_back({0.3f + 0.001f * i, 0.2f});
  for (int i = 0; i < 300; ++i) stars.push_back({0.5f, 0.2f + 0.002f * i});
  for (int i = 0; i < 200; ++i) stars.push_back({uniform(0.2f, 0.9f), uniform(0.1f, 0.9f)});
  return stars;
}

}  // namespace

TEST(StarGrid, EveryStarIsListedOnceInTheCellThatHoldsIt) {
  crtSeed(7);
  const std::vector<Vec2> stars = strokeStars();
  const StarGrid grid = buildStarGrid(stars, 0.02f);
  ASSERT_EQ(grid.order.size(), stars.size());
  std::vector<int> seen(stars.size(), 0);
  for (int y = 0; y < grid.dimensions.y; ++y) {
    for (int x = 0; x < grid.dimensions.x; ++x) {
      const StarGrid::Cell& cell = grid.cells[static_cast<size_t>(y) * grid.dimensions.x + x];
      // Walks this cell's slice of order; each entry is an index into stars.
      for (std::uint32_t j = cell.first; j < cell.first + cell.count; ++j) {
        const Vec2 s = stars[grid.order[j]];
        seen[grid.order[j]]++;
        // The 1e-6 slack lets a star lying on a cell border pass for either neighbouring cell.
        EXPECT_GE(s.x, grid.origin.x + x * grid.cellSize - 1e-6f);
        EXPECT_LE(s.x, grid.origin.x + (x + 1) * grid.cellSize + 1e-6f);
        EXPECT_GE(s.y, grid.origin.y + y * grid.cellSize - 1e-6f);
        EXPECT_LE(s.y, grid.origin.y + (y + 1) * grid.cellSize + 1e-6f);
      }
    }
  }
  // A star missing from every cell, or listed twice, leaves a count other than 1.
  for (int n : seen) ASSERT_EQ(n, 1);
}

TEST(StarGrid, SearchFindsTheNearestStarAndClearanceNeverOverstates) {
  crtSeed(11);
  const std::vector<Vec2> stars = strokeStars();
  const StarGrid grid = buildStarGrid(stars, 0.02f);
  for (int i = 0; i < 3000; ++i) {
    // Inside the grid, around it and far off it.
    const Vec2 at{uniform(-1.0f, 2.0f), uniform(-1.0f, 2.0f)};
    const float exact = bruteNearest(stars, at);
    const float reach = uniform(0.0f, 0.3f);
    const float found = nearestStarDistance(grid, stars, at, reach);
    // Within reach the search must be exact; beyond it, only the fact that the nearest star is
    // farther than reach is required.
    if (exact <= reach) {
      ASSERT_EQ(found, exact) << at.x << "," << at.y;
    } else {
      ASSERT_GT(found, reach) << at.x << "," << at.y;
    }
    ASSERT_EQ(nearestStarDistance(grid, stars, at, std::numeric_limits<float>::max()), exact);

    // The cell holding the query point; points off the grid have no clearance to check.
    const int x = static_cast<int>(std::floor((at.x - grid.origin.x) / grid.cellSize));
    const int y = static_cast<int>(std::floor((at.y - grid.origin.y) / grid.cellSize));
    if (x >= 0 && x < grid.dimensions.x && y >= 0 && y < grid.dimensions.y) {
      // Clearance must be a lower bound on the distance from anywhere in the cell to the nearest
      // star.
      ASSERT_LE(grid.cells[static_cast<size_t>(y) * grid.dimensions.x + x].clearance, exact);
    }
  }
}

TEST(StarGrid, NoStarsMakeOneEmptyCell) {
  const StarGrid grid = buildStarGrid({}, 0.02f);
  ASSERT_EQ(grid.cells.size(), 1u);
  EXPECT_EQ(grid.cells[0].count, 0u);
  EXPECT_GT(nearestStarDistance(grid, {}, {0, 0}, 1.0f), 1.0f);
}

// Stars far apart would ask for millions of cells of 0.02: the cells grow instead, and the
// search stays exact.
TEST(StarGrid, StarsFarApartGetWiderCellsNotMoreOfThem) {
  const std::vector<Vec2> stars = {{0, 0}, {0.01f, 0.5f}, {300, 200}, {-40, 150}};
  const StarGrid grid = buildStarGrid(stars, 0.02f);
  EXPECT_LE(grid.cells.size(), StarGrid::maxCells);
  EXPECT_GT(grid.cellSize, 0.02f);
  crtSeed(5);
  for (int i = 0; i < 200; ++i) {
    const Vec2 at{uniform(-50, 310), uniform(-10, 210)};
    ASSERT_EQ(nearestStarDistance(grid, stars, at, std::numeric_limits<float>::max()), bruteNearest(stars, at));
  }
}

// Where stars crowd into one cell, searching from every cell would visit them all again
// and again. Past its budget the grid takes a bound for the remaining cells, which must
// still never overstate the clearance; the shader's search then only starts nearer.
TEST(StarGrid, ClearancePastTheSearchBudgetStillNeverOverstates) {
  // 65536 stars on one spot plus one distant star: the spot is the only other place, so two
  // entries suffice.
  std::vector<Vec2> stars(1 << 16, Vec2{0.5f, 0.5f});
  stars.push_back({2.9f, 2.1f});
  const std::vector<Vec2> places = {{0.5f, 0.5f}, {2.9f, 2.1f}};
  const StarGrid grid = buildStarGrid(stars, 0.02f);
  // Centre-to-corner distance, about 0.01414 for 0.02 cells; no point in the cell is closer to a
  // star than fromCentre minus this.
  const float halfDiagonal = grid.cellSize * 0.70710678f;
  int bounded = 0;
  for (int y = 0; y < grid.dimensions.y; ++y) {
    for (int x = 0; x < grid.dimensions.x; ++x) {
      const Vec2 centre{grid.origin.x + (x + 0.5f) * grid.cellSize, grid.origin.y + (y + 0.5f) * grid.cellSize};
      const float fromCentre = bruteNearest(places, centre);
      const float clearance = grid.cells[static_cast<size_t>(y) * grid.dimensions.x + x].clearance;
      ASSERT_LE(clearance, std::max(0.0f, fromCentre - halfDiagonal) + 1e-6f) << x << "," << y;
      // A near-exact clearance with a tiny margin; one under 99% of it counts as a bound taken
      // past the budget.
      const float exact = std::max(0.0f, (fromCentre - halfDiagonal) * 0.999f - grid.cellSize * 0.001f);
      if (clearance < exact * 0.99f) ++bounded;
    }
  }
  // At least one cell must show such a bound, or the budget path went untested.
  EXPECT_GT(bounded, 0) << "the budget ran out";
}
