// The drawing on the GPU: the particle program, its rate limit, centre moves and drawing,
// and what a folder's drawing beyond the limits gives way to.
#include "smart/smart_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/demo_state.h"
#include "smart/smart_writer.h"
#include "support/data_folder.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/hostile_drawings.h"

namespace {

// Two parts on a 200 x 100 canvas: a first part of 65 points (more than one work group)
// in three strokes, and a second of 10 points that the first part's dispatch must not touch.
std::vector<std::uint8_t> twoPartFile() {
  PixelPart first{{}, {}, {}};
  for (int i = 0; i < 65; ++i) first[i % 3].push_back({i * 3, (i * 7) % 100});
  PixelPart second{{}};
  for (int i = 0; i < 10; ++i) second[0].push_back({199 - i, 99 - i});
  return writeSmartDrawing(200, 100, {first, second});
}

class SmartDrawingTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    drawing = std::make_unique<SmartDrawing>();
    const auto bytes = twoPartFile();
    drawing->loadFromBytes(bytes, "test.smart");
  }

  std::vector<Vec2> animated() {
    drawing->working->readBack();
    const Vec2* w = drawing->working->as<Vec2>();
    return std::vector<Vec2>(w, w + drawing->points.size());
  }

  std::unique_ptr<SmartDrawing> drawing;
};

}  // namespace

TEST_F(SmartDrawingTest, LoadsPartsAndBothBuffers) {
  ASSERT_EQ(drawing->parts.size(), 2u);
  EXPECT_EQ(drawing->parts[0].count, 65);
  EXPECT_EQ(drawing->parts[1].first, 65);
  EXPECT_EQ(drawing->ratio.x, 2.0f);
  EXPECT_EQ(drawing->width, 200.0f);
  const auto offsets = drawing->originalsAndOffsets();
  ASSERT_EQ(offsets.size(), 130u);
  for (int i = 0; i < 65; ++i) {
    EXPECT_EQ(offsets[i].x, drawing->points[i].x);
    EXPECT_EQ(offsets[65 + i].x, 0.0f) << "untouched right after loading";
  }
}

TEST_F(SmartDrawingTest, ScatterWithoutNoisePutsTheWholePartAtItsPlacePlusCentre) {
  drawing->randomSize = 0;
  drawing->center = {0.25f, -0.125f};
  demo.clock.demoTime = 1.0f;
  drawing->update();
  ASSERT_TRUE(drawing->updated);
  const auto w = animated();
  for (int i = 0; i < 65; ++i) {
    EXPECT_FLOAT_EQ(w[i].x, drawing->points[i].x + 0.25f) << i;
    EXPECT_FLOAT_EQ(w[i].y, drawing->points[i].y - 0.125f) << i;
  }
  for (int i = 65; i < 75; ++i) {
    EXPECT_EQ(w[i].x, drawing->points[i].x) << "the next part is untouched";
  }
}

TEST_F(SmartDrawingTest, ScatterStaysWithinTheNoiseSquare) {
  drawing->randomSize = 0.01f;
  demo.clock.demoTime = 1.0f;
  drawing->update();
  const auto w = animated();
  int moved = 0;
  for (int i = 0; i < 65; ++i) {
    const float dx = w[i].x - drawing->points[i].x;
    const float dy = w[i].y - drawing->points[i].y;
    EXPECT_GE(dx, 0.0f);
    EXPECT_LT(dx, 0.01f + 1e-6f);
    EXPECT_GE(dy, 0.0f);
    EXPECT_LT(dy, 0.01f + 1e-6f);
    moved += (dx != 0 || dy != 0) ? 1 : 0;
  }
  EXPECT_GT(moved, 60);
}

TEST_F(SmartDrawingTest, UpdatesAtMostTwentyFourTimesASecond) {
  drawing->randomSize = 0.01f;
  std::vector<int> scatterTicks;
  for (int tick = 0; tick <= 10; ++tick) {
    demo.clock.demoTime = static_cast<float>(tick / 60.0);
    drawing->update();
    if (drawing->updated) scatterTicks.push_back(tick);
  }
  EXPECT_EQ(scatterTicks, (std::vector<int>{3, 6, 9}));

  drawing->lastUpdateTime = 0;
  demo.clock.demoTime = 1.0f / 24.0f;  // exactly the interval: not more than it
  drawing->update();
  EXPECT_FALSE(drawing->updated);
}

// At the music's restart the clock steps back about 147 s, one tick at a time. A drawing
// updated on those steps scatters on none of them, and one updated only after the jump
// (the overlay) does not scatter at once either; both shimmer from there at the usual pace
// instead of freezing until demo time passes the old value again.
TEST_F(SmartDrawingTest, ShimmersAfterARewindWithoutScatteringOnTheWayBack) {
  drawing->randomSize = 0.01f;
  const int lastTick = 156 * 60;
  demo.clock.demoTime = static_cast<float>(lastTick / 60.0);
  drawing->update();
  ASSERT_TRUE(drawing->updated);
  const std::int64_t scattersBefore = drawing->scatters;

  auto scatterTicksFrom = [&](int firstTick, int lastTickOfRun, int step) {
    std::vector<int> ticks;
    for (int tick = firstTick; tick != lastTickOfRun + step; tick += step) {
      demo.clock.demoTime = static_cast<float>(tick / 60.0);
      drawing->update();
      if (drawing->updated) ticks.push_back(std::abs(tick - firstTick) + 1);
    }
    return ticks;
  };
  EXPECT_TRUE(scatterTicksFrom(lastTick - 1, lastTick - 30, -1).empty()) << "the steps back scatter nothing";
  EXPECT_EQ(drawing->scatters, scattersBefore);

  const std::vector<Vec2> before = animated();
  const int restartTick = 580;  // row 120, 9.68 s
  EXPECT_EQ(scatterTicksFrom(restartTick, restartTick + 9, 1), (std::vector<int>{4, 7, 10}))
      << "every third tick after the jump, as from tick 0";
  EXPECT_NE(animated()[5].x, before[5].x);

  // Updated only after the jump, straight from the old time.
  drawing->lastUpdateTime = static_cast<float>(lastTick / 60.0);
  EXPECT_EQ(scatterTicksFrom(restartTick, restartTick + 9, 1), (std::vector<int>{4, 7, 10}));
}

TEST_F(SmartDrawingTest, SetCenterMovesAndAScatterKeepsTheCentre) {
  drawing->setCenter(0.5f, 0.25f);
  auto w = animated();
  EXPECT_FLOAT_EQ(w[10].x, drawing->points[10].x + 0.5f);
  EXPECT_FLOAT_EQ(w[10].y, drawing->points[10].y + 0.25f);
  drawing->setCenter(0.5f, 0.25f);  // the same centre again moves by zero
  EXPECT_FLOAT_EQ(animated()[10].x, w[10].x);

  drawing->randomSize = 0;
  demo.clock.demoTime = 2.0f;
  drawing->update();
  w = animated();
  EXPECT_FLOAT_EQ(w[64].x, drawing->points[64].x + 0.5f);
  EXPECT_FLOAT_EQ(w[64].y, drawing->points[64].y + 0.25f);
  EXPECT_EQ(drawing->updateCenter, 0);
}

TEST_F(SmartDrawingTest, RenderDrawsTheLinesAndRestoresTheLineWidth) {
  DrawTarget picture(windowWidth, windowHeight);
  ShaderProgram program;
  {
    ShaderStage fragment(GL_FRAGMENT_SHADER, "smart.frag");
    ShaderStage vertex(GL_VERTEX_SHADER, "smart.vert");
    program.addShader(fragment);
    program.addShader(vertex);
  }
  program.link();
  program.bind();
  program.registerUniform(&drawing->size, "size");
  program.registerUniform(&drawing->color, "objectColor");
  program.registerUniform(&demo.resolution, "iResolution");
  program.unbind();

  glLineWidth(3.0f);
  drawing->lineWidth = 1.0f;
  drawing->color = {1, 1, 0, 1};
  drawing->size = {1.5f, 1.5f};
  const auto pixels = picture.draw([&] {
    program.bind();
    drawing->render();
    program.unbind();
  });
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 3.0f);

  // Where the lines must land: a point p of the drawing goes to clip position
  // (p.x / aspect * size.x, p.y * size.y) in this landscape window; in pixels, with y up.
  const float aspect = static_cast<float>(windowWidth) / windowHeight;
  auto toPixel = [&](Vec2 p) {
    return Vec2{(p.x / aspect * drawing->size.x + 1) * 0.5f * windowWidth,
                (p.y * drawing->size.y + 1) * 0.5f * windowHeight};
  };
  std::vector<std::pair<Vec2, Vec2>> segments;
  Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  for (const StrokeRange& stroke : drawing->parts[0].strokes) {
    for (int i = stroke.first; i < stroke.first + stroke.count; ++i) {
      const Vec2 p = toPixel(drawing->points[i]);
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
      if (i > stroke.first) segments.push_back({toPixel(drawing->points[i - 1]), p});
    }
  }
  auto distanceToLines = [&](Vec2 q) {
    float nearest = 1e9f;
    for (const auto& [a, b] : segments) {
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float t = std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      nearest = std::min(nearest, std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy));
    }
    return nearest;
  };
  // Every lit pixel lies on a stroke, and the lit pixels span the strokes' extent: the
  // drawing lands where the placement puts it, at its size.
  int yellow = 0;
  Vec2 litLow{1e9f, 1e9f}, litHigh{-1e9f, -1e9f};
  for (int y = 0; y < windowHeight; ++y) {
    for (int x = 0; x < windowWidth; ++x) {
      const float* rgba = &pixels[(static_cast<size_t>(y) * windowWidth + x) * 4];
      if (rgba[0] < 0.3f) continue;
      EXPECT_LT(rgba[2], 0.1f) << "yellow at " << x << "," << y;
      const Vec2 centre{x + 0.5f, y + 0.5f};
      EXPECT_LE(distanceToLines(centre), 1.0f) << "a lit pixel off the strokes at " << x << "," << y;
      litLow = {std::min(litLow.x, centre.x), std::min(litLow.y, centre.y)};
      litHigh = {std::max(litHigh.x, centre.x), std::max(litHigh.y, centre.y)};
      ++yellow;
    }
  }
  EXPECT_GT(yellow, 100) << "the strokes are drawn";
  EXPECT_NEAR(litLow.x, low.x, 1.0f);
  EXPECT_NEAR(litLow.y, low.y, 1.0f);
  EXPECT_NEAR(litHigh.x, high.x, 1.0f);
  EXPECT_NEAR(litHigh.y, high.y, 1.0f);
}

TEST_F(SmartDrawingTest, AMissingDrawingIsEmptyAndSafe) {
  SmartDrawing empty;
  empty.load("Data\\no_such_drawing.smart");
  EXPECT_TRUE(empty.parts.empty());
  empty.update();
  empty.setCenter(1, 1);
  empty.render();
  EXPECT_TRUE(empty.originalsAndOffsets().empty());
}

// A folder's drawing beyond the limits gives way to the one built in, with one line naming
// the folder's file and the limit. Scenes 2, 4 and 5 load the logo each: the line comes once.
TEST_F(SmartDrawingTest, AFolderDrawingBeyondTheLimitsGivesWayToTheEmbeddedOne) {
  SmartDrawing embedded;
  embedded.load("Data\\vorlund.smart");
  ASSERT_FALSE(embedded.points.empty());
  for (const HostileDrawing& hostile : hostileDrawings()) {
    SCOPED_TRACE(hostile.what);
    DataFolder folder("vorlund-hostile-logo");
    folder.write("drawings/vorlund.smart", hostile.bytes);
    testing::internal::CaptureStderr();
    SmartDrawing logo;
    logo.load("Data\\vorlund.smart");
    SmartDrawing sameFile;
    sameFile.load("Data\\vorlund.smart");
    const std::string said = testing::internal::GetCapturedStderr();

    ASSERT_EQ(logo.points.size(), embedded.points.size());
    EXPECT_TRUE(std::equal(logo.points.begin(), logo.points.end(), embedded.points.begin(),
                           [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }));
    EXPECT_EQ(logo.width, embedded.width);
    EXPECT_EQ(sameFile.points.size(), embedded.points.size());
    const std::string file = (folder.path() / "drawings" / "vorlund.smart").string();
    EXPECT_EQ(said.rfind("vorlund: smart drawing \"" + file + "\" refused: ", 0), 0u) << said;
    EXPECT_NE(said.find(hostile.reason), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.substr(said.size() - std::min<size_t>(said.size(), 26)), "; using the embedded copy\n") << said;
  }
}
