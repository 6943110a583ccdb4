// Building Scene2's star grid, on the CPU: for the shipped logo's stars, and for the
// hardest stars a logo within the drawing limits can give (65536 of them spread over the
// whole reach of its canvas, crowded onto one place with one far away, or two alone at
// opposite corners). Run: build/bench/star_grid_bench
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "assets/resources.h"
#include "scenes/star_grid.h"
#include "smart/smart_format.h"

namespace {

// Screen units of a 16:9 window, as Scene2 places the logo's points.
std::vector<Vec2> shippedLogo() {
  std::vector<std::uint8_t> bytes;
  loadEmbeddedResource("DATA_VORLUND.SMART", bytes);
  const SmartGeometry g = parseSmartDrawing(bytes, "logo");
  std::vector<Vec2> stars;
  for (int i = 0; i < g.parts[0].count; ++i) stars.push_back({g.points[i].x + 0.8888889f, g.points[i].y + 0.5f});
  return stars;
}

// Normalised points lie within -1.5..1.5 of the middle.
std::vector<Vec2> hardest(int kind) {
  const Vec2 middle{0.8888889f, 0.5f};
  const int n = smart_format::maxPointsInPart;
  std::vector<Vec2> stars;
  if (kind == 0) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> within(-1.5f, 1.5f);
    for (int i = 0; i < n; ++i) stars.push_back({middle.x + within(random), middle.y + within(random)});
  } else if (kind == 1) {
    stars.assign(n - 1, middle);
    stars.push_back({middle.x + 1.5f, middle.y + 1.5f});
  } else {
    stars = {{middle.x - 1.5f, middle.y - 1.5f}, {middle.x + 1.5f, middle.y + 1.5f}};
  }
  return stars;
}

void buildGrid(benchmark::State& state, const std::vector<Vec2>& stars) {
  StarGrid grid;
  for (auto _ : state) {
    grid = buildStarGrid(stars, 0.02f);
    benchmark::DoNotOptimize(grid.cells.data());
  }
  state.counters["stars"] = static_cast<double>(stars.size());
  state.counters["cells"] = static_cast<double>(grid.cells.size());
}

void shippedLogoGrid(benchmark::State& state) { buildGrid(state, shippedLogo()); }
void spreadGrid(benchmark::State& state) { buildGrid(state, hardest(0)); }
void crowdedGrid(benchmark::State& state) { buildGrid(state, hardest(1)); }
void farApartGrid(benchmark::State& state) { buildGrid(state, hardest(2)); }
BENCHMARK(shippedLogoGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(spreadGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(crowdedGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(farApartGrid)->Unit(benchmark::kMillisecond);

}  // namespace
