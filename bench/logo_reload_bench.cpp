// A reload of the logo from the --data folder while Scenes 2, 4 and 5 hold it: the file read
// and parsed, its buffers made again, then each scene's own data from it (Scene2's stars and
// their grid, Scene4's pendulums, Scene5's dots). For the shipped logo and for the largest
// logo within the drawing limits (a part of 65536 points spread over the whole reach of its
// canvas). This is how long SIGTERM may wait for a reload. Run under Xvfb:
// xvfb-run -a build/bench/logo_reload_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "assets/resources.h"
#include "bench/hidden_window.h"
#include "core/demo_state.h"
#include "scenes/scene2.h"
#include "scenes/scene4.h"
#include "scenes/scene5.h"
#include "smart/smart_drawing.h"
#include "smart/smart_format.h"

namespace {

void putInt(std::vector<std::uint8_t>& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

std::vector<std::uint8_t> largestLogo() {
  constexpr std::int32_t width = 846, height = 824;
  std::vector<std::uint8_t> out;
  for (std::int32_t v : {smart_format::headerSize, width, height, 0}) putInt(out, v);
  out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // two zero bytes, 1.0
  std::mt19937 random(1);
  std::uniform_int_distribution<std::int32_t> xs(width / 2 - 3 * width / 2, width / 2 + 3 * width / 2);
  std::uniform_int_distribution<std::int32_t> ys(height / 2 - 3 * width / 2, height / 2 + 3 * width / 2);
  for (int i = 0; i < smart_format::maxPointsInPart; ++i) {
    if (i > 0 && i % 64 == 0) putInt(out, smart_format::endOfStroke);
    std::int32_t x = xs(random);
    while (x < 0 && x >= -2) x = xs(random);  // -1 and -2 are no x
    putInt(out, x);
    putInt(out, ys(random));
  }
  putInt(out, smart_format::endOfPart);
  putInt(out, smart_format::endOfPart);
  return out;
}

void logoReload(benchmark::State& state) {
  openHiddenWindowOnce();
  demo.resolution = {640, 360};
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorlund-reload-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "drawings");
  std::vector<std::uint8_t> bytes;
  if (state.range(0) == 0) {
    loadEmbeddedResource("DATA_VORLUND.SMART", bytes);
  } else {
    bytes = largestLogo();
  }
  std::ofstream(folder / "drawings" / "vorlund.smart", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  setResourceFolder(folder);
  {
    Scene2 scene2;
    Scene4 scene4;
    Scene5 scene5;
    for (auto _ : state) {
      // As a reload does it: the folder's file, then every drawing of it.
      const DataFile file = readFolderCopy("DATA_VORLUND.SMART");
      const DrawingReload reload = reloadDrawingResource("DATA_VORLUND.SMART", file.bytes);
      if (reload.reloaded != 3) state.SkipWithError("the logo did not reload");
      glFinish();
    }
    state.counters["points"] = scene2.starCount;
  }
  setResourceFolder({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(logoReload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
