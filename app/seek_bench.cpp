// The benchmark of jumps (--bench --seek): the editor's jumps to rows spread over the cut,
// timed as the editor makes them (the straight run drawing onto a stand-in for the window,
// in slices of 50 ms), to the first picture (the approximate one, or the exact one when
// that comes first) and to the exact picture:
//   - cold: a session that has just begun, with the snapshot of frame 0 alone;
//   - neighbours: from there a bar forward and a bar back (Ctrl+Right, Ctrl+Left);
//   - the first picture once the background run of a paused session has stepped over the
//     cut (the seconds that takes, before it draws);
//   - warm: from row 0 once the background run has covered the cut, and its neighbours.
// Beside each, the jump as the editor made it before snapshots (frames more than ten seconds
// before the target stepped without drawing, the rest drawn; the window froze until the
// end, so its first picture is its last; a jump back rewound the clock), in this build.
// Then whether the trails settle: the picture of a run that steps and draws only the last N
// frames before each row (0, 60, 600: the last was the screenshot's way), its targets empty
// before them, against the straight run's, in the window and in each carried surface. Then
// where the time of a frame goes, stepped and drawn, by scene; what a snapshot costs; and
// the snapshots' memory.
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/demo_runs.h"
#include "core/demo_state.h"
#include "engine/demo_snapshot.h"
#include "engine/frame_composition.h"
#include "engine/frame_loop.h"
#include "engine/music.h"
#include "engine/seeking.h"
#include "engine/snapshot_store.h"
#include "gfx/gl.h"
#include "platform/gl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr double sliceSeconds = 0.05;          // as the editor works between its frames
constexpr std::int64_t oldDrawnFrames = 600;  // what the editor drew before snapshots
constexpr int barRows = 32;

struct JumpTimes {
  double first = 0;
  double exact = 0;
};

struct Figures {
  std::vector<double> first, exact, oldExact;
  void add(const JumpTimes& jump, double old) {
    first.push_back(jump.first);
    exact.push_back(jump.exact);
    oldExact.push_back(old);
  }
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
double worst(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

class Bench {
 public:
  explicit Bench(Registries& registries)
      : registries_(registries),
        loop_(clock_, registries, hooksFor(registries)),
        screen_(makeScreen()),
        run_(registries, loop_, store_, &screen_,
             [](std::int64_t frame) { setOfflineMusicPosition(static_cast<double>(frame) / 60.0); }) {}
  ~Bench() { screen_.release(); }

  std::int64_t lastFrame() const { return static_cast<std::int64_t>(std::floor(musicLength() * 60.0)) - 1; }

  // A jump as the editor makes it, from where the demo stands.
  JumpTimes jump(std::int64_t target) {
    JumpTimes times;
    const auto start = Clock::now();
    Seek seek(run_, target);
    bool first = false;
    while (!seek.finished()) {
      seek.work(sliceSeconds);
      if (!first && seek.approximateReady()) {
        glFinish();
        times.first = secondsSince(start);
        first = true;
      }
    }
    run_.draw();  // the exact frame itself, as the loop draws it next
    glFinish();
    times.exact = secondsSince(start);
    if (!first) times.first = times.exact;
    return times;
  }

  // The first picture of a jump from where the demo stands; the jump is then stopped.
  double firstPicture(std::int64_t target) {
    const auto start = Clock::now();
    Seek seek(run_, target);
    while (!seek.finished() && !seek.approximateReady()) seek.work(sliceSeconds);
    glFinish();
    const double seconds = secondsSince(start);
    seek.cancel();
    return seconds;
  }

  // The editor's background run of a paused session that has just begun, its first part:
  // the simulation alone stepped over the cut, keeping snapshots of it.
  double stepAhead() {
    forgetSnapshots();
    run_.restoreLatest(0, true);
    const auto start = Clock::now();
    while (run_.frame() <= lastFrame()) run_.step();
    glFinish();
    return secondsSince(start);
  }

  // The jump of the editor before snapshots, from the state at `from` (put back first).
  double oldJump(std::int64_t from, std::int64_t target) {
    placeAt(from);
    run_.keepSnapshots = false;
    const auto start = Clock::now();
    if (target <= from) {
      // Back: the music jumps and the loop rewinds tick by tick in one pass.
      setOfflineMusicPosition(static_cast<double>(target) / 60.0);
      auto previous = loop_.replaceRenderFrame([this] { drawFrame(registries_); });
      loop_.clockWork();
      loop_.clockWork();
      loop_.replaceRenderFrame(std::move(previous));
    } else {
      while (run_.frame() < target) {
        if (run_.frame() < target - oldDrawnFrames) {
          run_.step();
        } else {
          run_.draw();
        }
      }
      run_.draw();
    }
    glFinish();
    const double seconds = secondsSince(start);
    run_.keepSnapshots = true;
    return seconds;
  }

  // The demo at `frame` exactly, without timing it.
  void placeAt(std::int64_t frame) {
    run_.keepSnapshots = false;
    seekNow(run_, frame);
    run_.keepSnapshots = true;
  }

  void forgetSnapshots() { store_.forgetFrom(1); }

  // The background run of a session that has just begun: every frame drawn from frame 0 to
  // the end, each timed, by the scene in front.
  double coverTheCut(std::map<int, std::vector<double>>& drawnByScene) {
    forgetSnapshots();
    run_.restoreLatest(0, true);
    const auto start = Clock::now();
    while (run_.frame() <= lastFrame()) {
      const auto frameStart = Clock::now();
      run_.draw();
      glFinish();
      drawnByScene[demo.frame.primaryIndex].push_back(secondsSince(frameStart) * 1000.0);
    }
    return secondsSince(start);
  }

  void stepTheCut(std::map<int, std::vector<double>>& steppedByScene) {
    placeAt(0);
    run_.keepSnapshots = false;
    while (run_.frame() <= lastFrame()) {
      const auto frameStart = Clock::now();
      run_.step();
      glFinish();
      steppedByScene[demo.frame.primaryIndex].push_back(secondsSince(frameStart) * 1000.0);
    }
    run_.keepSnapshots = true;
  }

  // Milliseconds to take and to put back a full snapshot, and its bytes of its own.
  void snapshotCosts(double& takeMs, double& restoreMs, double& megabytes) {
    glFinish();
    auto start = Clock::now();
    DemoSnapshot snapshot = takeSnapshot(run_.scope(), run_.frame(), true);
    takeMs = secondsSince(start) * 1000.0;
    start = Clock::now();
    restoreSnapshot(run_.scope(), snapshot);
    glFinish();
    restoreMs = secondsSince(start) * 1000.0;
    std::size_t bytes = 0;
    for (const SavedBytes& piece : snapshot.owners) bytes += piece->size();
    for (const SavedBytes& piece : snapshot.surfaces) bytes += piece->size();
    megabytes = static_cast<double>(bytes) / (1 << 20);
  }

  // The window's pixels (RGBA) and the carried surfaces as a snapshot packs them, after the
  // frame just made.
  struct Picture {
    std::vector<std::uint8_t> window;
    std::vector<SavedBytes> surfaces;
  };
  Picture pictureNow() {
    Picture picture;
    picture.window.resize(static_cast<std::size_t>(screen_.width) * static_cast<std::size_t>(screen_.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen_.width, screen_.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.window.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    picture.surfaces = takeSnapshot(run_.scope(), run_.frame(), true).surfaces;
    return picture;
  }
  Picture exactAt(std::int64_t target) {
    placeAt(target);
    run_.draw();
    return pictureNow();
  }
  // As a run that steps without drawing and draws only the last `drawn` frames before the
  // target (and the target's): the targets and the window hold nothing of the frames before.
  Picture drawnOnlyAt(std::int64_t target, std::int64_t drawn) {
    const std::int64_t from = std::max<std::int64_t>(0, target - drawn);
    run_.keepSnapshots = false;
    run_.restoreLatest(from, false);
    while (run_.frame() < from) run_.step();
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    for (RenderTarget* surface : carriedSurfaces(registries_)) {
      surface->bind();
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      surface->unbind();
    }
    screen_.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    screen_.unbind();
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    while (run_.frame() <= target) run_.draw();
    run_.keepSnapshots = true;
    return pictureNow();
  }

  const SnapshotStore& store() const { return store_; }

 private:
  static FrameLoop::Hooks hooksFor(Registries& registries) {
    FrameLoop::Hooks hooks = demoLoopHooks(registries);
    hooks.renderFrame = [&registries] { drawFrame(registries); };
    return hooks;
  }
  static RenderTarget makeScreen() {
    RenderTarget screen;
    screen.create(windowPixelSize().x, windowPixelSize().y, GL_RGB8);
    screen.bind();
    glClear(GL_COLOR_BUFFER_BIT);
    screen.unbind();
    return screen;
  }

  Registries& registries_;
  MusicClock clock_;
  FrameLoop loop_;
  SnapshotStore store_;
  RenderTarget screen_;
  StraightRun run_;
};

std::int64_t frameOfRow(int row) { return frameAtRow(row); }

void printFigures(const char* name, const Figures& figures) {
  std::printf("%-28s first median %7.3f worst %7.3f   exact median %7.3f worst %7.3f   before median %7.3f worst %7.3f\n",
              name, median(figures.first), worst(figures.first), median(figures.exact), worst(figures.exact),
              median(figures.oldExact), worst(figures.oldExact));
  std::fflush(stdout);
}

}  // namespace

int runSeekBench(Registries& registries) {
  Bench bench(registries);
  const int lastRow = static_cast<int>(static_cast<double>(bench.lastFrame()) / 60.0 / static_cast<double>(rowDuration));
  constexpr int spread = 6;
  std::vector<int> rows;
  for (int i = 0; i < spread; ++i) rows.push_back(static_cast<int>((i + 0.5) / spread * lastRow));
  std::printf("seek rows");
  for (int row : rows) std::printf(" %d", row);
  std::printf(" (of %d), %dx%d, seconds\n", lastRow, frameTarget.width, frameTarget.height);

  // Cold: each from a session that has just begun; every frame up to the row is drawn.
  Figures cold, coldNeighbours;
  for (int i : {0, spread / 2, spread - 1}) {
    const int row = rows[static_cast<std::size_t>(i)];
    bench.forgetSnapshots();
    bench.placeAt(0);
    const JumpTimes times = bench.jump(frameOfRow(row));
    cold.add(times, bench.oldJump(0, frameOfRow(row)));
    std::printf("cold row %d: first %.3f exact %.3f\n", row, cold.first.back(), cold.exact.back());
    for (int step : {barRows, -barRows}) {
      bench.placeAt(frameOfRow(row));
      const JumpTimes neighbour = bench.jump(frameOfRow(row + step));
      coldNeighbours.add(neighbour, bench.oldJump(frameOfRow(row), frameOfRow(row + step)));
    }
  }
  printFigures("cold", cold);
  printFigures("cold, then a bar either way", coldNeighbours);

  // The same session once the background run has stepped over the cut (its first part).
  const double stepSeconds = bench.stepAhead();
  std::printf("background steps over the cut: %.1f s, %zu snapshots, %.1f MB\n", stepSeconds, bench.store().count(),
              static_cast<double>(bench.store().bytes()) / (1 << 20));
  std::vector<double> steppedFirst;
  for (int row : rows) {
    bench.placeAt(0);
    steppedFirst.push_back(bench.firstPicture(frameOfRow(row)));
  }
  std::printf("%-28s first median %7.3f worst %7.3f\n", "cold, after those steps", median(steppedFirst),
              worst(steppedFirst));
  std::fflush(stdout);

  std::map<int, std::vector<double>> drawnByScene, steppedByScene;
  const double coverSeconds = bench.coverTheCut(drawnByScene);
  std::printf("background run over the cut: %.1f s, %zu snapshots (%zu full), %.1f MB of %.0f\n", coverSeconds,
              bench.store().count(), bench.store().fullCount(), static_cast<double>(bench.store().bytes()) / (1 << 20),
              static_cast<double>(bench.store().capBytes()) / (1 << 20));

  Figures warm, warmNeighbours;
  for (int row : rows) {
    bench.placeAt(0);
    warm.add(bench.jump(frameOfRow(row)), bench.oldJump(0, frameOfRow(row)));
    for (int step : {barRows, -barRows}) {
      bench.placeAt(frameOfRow(row));
      warmNeighbours.add(bench.jump(frameOfRow(row + step)), bench.oldJump(frameOfRow(row), frameOfRow(row + step)));
    }
  }
  printFigures("with the background's", warm);
  printFigures("with them, a bar either way", warmNeighbours);

  // Whether the trails settle: the picture of a run that draws only the last frames before
  // the target, its targets empty before them, against the straight run's.
  std::printf("trails: a run that draws only the last N frames before a row, against the straight run\n");
  for (int row : rows) {
    const Bench::Picture exact = bench.exactAt(frameOfRow(row));
    for (std::int64_t drawn : {0, 60, 600}) {
      const Bench::Picture settled = bench.drawnOnlyAt(frameOfRow(row), drawn);
      long differing = 0;
      int most = 0;
      for (std::size_t i = 0; i + 3 < exact.window.size(); i += 4) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c) difference = std::max(difference, std::abs(exact.window[i + c] - settled.window[i + c]));
        differing += difference > 0 ? 1 : 0;
        most = std::max(most, difference);
      }
      std::size_t surfaces = 0;
      for (std::size_t i = 0; i < exact.surfaces.size() && i < settled.surfaces.size(); ++i) {
        surfaces += *exact.surfaces[i] == *settled.surfaces[i] ? 0 : 1;
      }
      std::printf("  row %4d  N %3lld: window pixels differing %6ld (at most %3d of 255), surfaces differing %zu of %zu\n",
                  row, static_cast<long long>(drawn), differing, most, surfaces, exact.surfaces.size());
      std::fflush(stdout);
    }
  }

  bench.stepTheCut(steppedByScene);
  std::printf("profile, ms a frame by the scene in front: stepped (a tick and the frame's updates) / drawn\n");
  for (int scene = 0; scene < static_cast<int>(registries.scenes.size()); ++scene) {
    const auto& stepped = steppedByScene[scene];
    const auto& drawn = drawnByScene[scene];
    if (stepped.empty() && drawn.empty()) continue;
    std::printf("  Scene%d  stepped median %6.2f  drawn median %6.2f worst %6.2f  (%zu frames)\n", scene + 1,
                median(stepped), median(drawn), worst(drawn), drawn.size());
  }
  double takeMs = 0, restoreMs = 0, megabytes = 0;
  bench.snapshotCosts(takeMs, restoreMs, megabytes);
  std::printf("a full snapshot: take %.1f ms, put back %.1f ms, %.2f MB alone\n", takeMs, restoreMs, megabytes);
  std::printf("snapshots held %zu (%zu full), %.1f MB of %.0f\n", bench.store().count(), bench.store().fullCount(),
              static_cast<double>(bench.store().bytes()) / (1 << 20),
              static_cast<double>(bench.store().capBytes()) / (1 << 20));
  return 0;
}
