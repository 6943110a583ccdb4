#include "scenes/nearest_star_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/crt_random.h"

namespace {

float uniform(float low, float high) { return low + (high - low) * static_cast<float>(crtRand()) / 32767.0f; }

// The distance as the cells' search computes it, in float.
float distance(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

float bruteNearest(const std::vector<Vec2>& stars, Vec2 at) {
  float best = std::numeric_limits<float>::max();
  for (const Vec2& s : stars) best = std::min(best, distance(at, s));
  return best;
}

// Stars along a few strokes, like a logo, a few of them twice (drawings repeat the points
// where strokes meet), and a few scattered.
std::vector<Vec2> strokeStars() {
  std::vector<Vec2> stars;
  for (int i = 0; i < 400; ++i) stars.push_back({0.3f + 0.001f * i, 0.2f});
  for (int i = 0; i < 300; ++i) stars.push_back({0.5f, 0.2f + 0.002f * i});
  for (int i = 0; i < 20; ++i) stars.push_back(stars[static_cast<size_t>(i) * 37]);
  for (int i = 0; i < 200; ++i) stars.push_back({uniform(0.2f, 0.9f), uniform(0.1f, 0.9f)});
  return stars;
}

}  // namespace

// The search through a point's cell finds the nearest of all stars, to the last bit,
// wherever the point lies in the cells: on a stroke, beside it, between the strokes, far
// off them, on a cell's edge, on a star.
TEST(NearestStarCells, FindTheNearestOfAllStarsBitForBit) {
  crtSeed(5);
  const std::vector<Vec2> stars = strokeStars();
  const NearestStarCells cells = buildNearestStarCells(stars, {-0.1f, -0.1f}, {1.9f, 1.1f}, 0.005f);
  // The cells cover the box.
  ASSERT_GE(cells.origin.x + static_cast<float>(cells.dimensions.x) * cells.cellSize, 1.9f);
  ASSERT_GE(cells.origin.y + static_cast<float>(cells.dimensions.y) * cells.cellSize, 1.1f);
  std::vector<Vec2> points;
  for (int i = 0; i < 20000; ++i) points.push_back({uniform(-0.1f, 1.899f), uniform(-0.1f, 1.099f)});
  for (int i = 0; i < 2000; ++i) {
    const Vec2 s = stars[static_cast<size_t>(i) % stars.size()];
    points.push_back({s.x + uniform(-0.003f, 0.003f), s.y + uniform(-0.003f, 0.003f)});
  }
  for (int i = 0; i < 500; ++i) points.push_back({-0.1f + 0.005f * static_cast<float>(i % 400), uniform(-0.1f, 1.099f)});
  for (size_t i = 0; i < stars.size(); i += 7) points.push_back(stars[i]);
  for (const Vec2& at : points) {
    ASSERT_GE(nearestStarCellAt(cells, at), 0) << at.x << "," << at.y;
    const float exact = bruteNearest(stars, at);
    ASSERT_EQ(nearestStarDistance(cells, at, std::numeric_limits<float>::max()), exact) << at.x << "," << at.y;
    for (const float reach : {0.0f, 0.001f, 0.004f, 0.05f}) {
      const float found = nearestStarDistance(cells, at, reach);
      if (exact <= reach) {
        ASSERT_EQ(found, exact) << at.x << "," << at.y << " within " << reach;
      } else {
        ASSERT_GT(found, reach) << at.x << "," << at.y << " within " << reach;
      }
    }
  }
}

// Each cell lists few stars, each with a gap that no point of the cell comes nearer than,
// in order of their gaps.
TEST(NearestStarCells, ListFewStarsInOrderWithGapsThatNeverOverstate) {
  crtSeed(9);
  const std::vector<Vec2> stars = strokeStars();
  const NearestStarCells cells = buildNearestStarCells(stars, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.01f);
  for (int y = 0; y < cells.dimensions.y; ++y) {
    for (int x = 0; x < cells.dimensions.x; ++x) {
      const NearestStarCells::Cell& cell = cells.cells[static_cast<size_t>(y) * cells.dimensions.x + x];
      ASSERT_GT(cell.count, 0u) << "every cell has a nearest star";
      for (std::uint32_t j = cell.first; j < cell.first + cell.count; ++j) {
        const NearestStarCells::Candidate& c = cells.candidates[j];
        EXPECT_EQ(c.pos.x, stars[c.star].x);
        if (j > cell.first) {
          ASSERT_LE(cells.candidates[j - 1].gap, c.gap);
        }
        for (int k = 0; k < 9; ++k) {
          const Vec2 at{(static_cast<float>(x) + 0.5f * static_cast<float>(k % 3)) * 0.01f,
                        (static_cast<float>(y) + 0.5f * static_cast<float>(k / 3)) * 0.01f};
          ASSERT_LE(c.gap, distance(at, c.pos));
        }
      }
    }
  }
  EXPECT_LT(cells.candidates.size(), cells.cells.size() * 6) << "a few stars a cell";
}

TEST(NearestStarCells, NoStarsMakeNoCells) {
  const NearestStarCells cells = buildNearestStarCells({}, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.01f);
  EXPECT_EQ(cells.dimensions.x, 0);
  EXPECT_TRUE(cells.cells.empty());
  EXPECT_EQ(nearestStarCellAt(cells, {0.5f, 0.5f}), -1);
}
