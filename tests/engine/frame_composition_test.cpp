#include "engine/frame_composition.h"

#include <gtest/gtest.h>

#include "core/demo_state.h"
#include "engine/main_tracks.h"
#include "engine/music.h"
#include "engine/track_registry.h"
#include "fx/transitions.h"
#include "gfx/plain_path.h"
#include "platform/gl_window.h"
#include "support/draw_target.h"
#include "support/gl_test.h"
#include "support/memory_tracks.h"

namespace {

// A scene that fills its target with one colour.
class FlatScene : public IScene {
 public:
  void keepState(StateArchive&) override {}
  explicit FlatScene(Vec4 c) : colour(c) {}
  void update() override {}
  void render() override {
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    ++renders;
  }
  Vec4 colour;
  int renders = 0;
};

// A scene that paints the left third of its target red, so the picture has an edge whose
// place in pixels follows the target's size.
class EdgeScene : public IScene {
 public:
  void keepState(StateArchive&) override {}
  void update() override {}
  void fitToWindow() override { ++fits; }
  int fits = 0;
  void render() override {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, viewport[2] / 3, viewport[3]);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
  }
};

class FrameCompositionTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    useMemoryTracks();
    setOfflineMusicPosition(0);
    createFrameTargets();
  }
  void TearDown() override {
    destroyFrameTargets();
    destroyTrackDevice();
    GlTest::TearDown();
  }
  // A red scene 0, a blue scene 1, and the plain and fade transitions at indices 0 and 2.
  struct TwoScenes {
    FlatScene red{{1, 0, 0, 1}};
    FlatScene blue{{0, 0, 1, 1}};
    DummyTransition dummy;
    FadeTransition fade;
    Registries registries;
    TwoScenes() {
      registries.mainTracks = registerMainTracks();
      registries.scenes = {&red, &blue};
      registries.transitions = {&dummy, &dummy, &fade};
    }
  };

  // The colour the frame shows, read from the target the window is drawn from.
  static Vec4 shownColour() { return targetPixel(outputTarget, 5, 5); }

  void setMainTracks(float primary, float secondary, float transition, float mix) {
    setTrackValue("primaryScene", primary);
    setTrackValue("secondaryScene", secondary);
    setTrackValue("currentTransition", transition);
    setTrackValue("transtionMix", mix);
  }
};

}  // namespace

TEST_F(FrameCompositionTest, MainTracksAreTruncatedAndClamped) {
  const struct {
    float track;
    int primary;
    int secondary;
  } cases[] = {{-0.5f, 0, 0},  {0.9f, 0, 0},  {-1, 0, -1}, {-1.9f, 0, -1}, {-2, 0, -1},
               {-30, 0, -1},   {3.7f, 3, 3},  {7.9f, 7, 7}, {8, 7, -1},     {100, 7, -1}};
  const MainTracks tracks = registerMainTracks();
  Registries registries;  // what a frame not drawn yet will show: the same choice
  registries.mainTracks = tracks;
  registries.scenes.assign(8, nullptr);
  for (const auto& c : cases) {
    setMainTracks(c.track, c.track, 3.9f, 0.37f);
    readMainTracks(tracks, 8);
    EXPECT_EQ(demo.frame.primaryIndex, c.primary) << c.track;
    EXPECT_EQ(demo.frame.secondaryIndex, c.secondary) << c.track;
    EXPECT_EQ(demo.frame.transitionIndex, 3) << "the transition index is stored unchecked";
    EXPECT_FLOAT_EQ(demo.frame.transitionMix, 0.37f);
    const FrameChoice later = sceneChoiceAt(registries, 12.5);
    EXPECT_EQ(later.primaryIndex, c.primary) << c.track;
    EXPECT_EQ(later.secondaryIndex, c.secondary) << c.track;
    EXPECT_EQ(later.transitionIndex, 3);
  }
}

// The choice for a frame to come reads the tracks at that frame's time, not the music's
// now, and a fixed scene is shown alone with the plain transition at any time.
TEST_F(FrameCompositionTest, TheChoiceOfAFrameToComeReadsItsOwnTime) {
  setMemoryTrack("primaryScene", {{0, 1, 0}, {124, 4, 0}});  // scene 4 from 10 s
  setMemoryTrack("secondaryScene", {{0, -1, 0}, {124, 2, 0}});
  setMemoryTrack("currentTransition", {{0, 0, 0}, {124, 2, 0}});
  Registries registries;
  registries.mainTracks = registerMainTracks();
  registries.scenes.assign(8, nullptr);
  setOfflineMusicPosition(0);
  const FrameChoice later = sceneChoiceAt(registries, 11);
  EXPECT_EQ(later.primaryIndex, 4);
  EXPECT_EQ(later.secondaryIndex, 2);
  EXPECT_EQ(later.transitionIndex, 2);
  EXPECT_EQ(sceneChoiceAt(registries, 5).primaryIndex, 1);

  registries.fixedScene = 6;
  const FrameChoice fixed = sceneChoiceAt(registries, 11);
  EXPECT_EQ(fixed.primaryIndex, 6);
  EXPECT_EQ(fixed.secondaryIndex, -1);
  EXPECT_EQ(fixed.transitionIndex, 0);
  registries.fixedScene = 30;
  EXPECT_EQ(sceneChoiceAt(registries, 11).primaryIndex, 7) << "a fixed scene past the last shows the last";
}

namespace {

// A flat scene that says whether drawing it twice gives the same picture.
class RepeatableScene : public FlatScene {
 public:
  RepeatableScene() : FlatScene({1, 0, 0, 1}) {}
  bool drawsSamePictureAgain() const override { return repeatable; }
  bool repeatable = false;
};

}  // namespace

// The scene shown in both targets is drawn once and copied only while it says a second
// drawing would give the same picture, and never on the plain path.
TEST_F(FrameCompositionTest, TheSameSceneInBothTargetsIsCopiedOnlyWhenItDrawsTheSamePictureAgain) {
  RepeatableScene scene;
  DummyTransition dummy;
  Registries registries;
  registries.mainTracks = registerMainTracks();
  registries.scenes = {&scene};
  registries.transitions = {&dummy};
  setMainTracks(0, 0, 0, 0);
  const struct {
    bool repeatable;
    bool plain;
    int renders;
  } cases[] = {{false, false, 2}, {true, false, 1}, {true, true, 2}};
  for (const auto& c : cases) {
    scene.repeatable = c.repeatable;
    scene.renders = 0;
    sceneTargets[1].bind();
    glClear(GL_COLOR_BUFFER_BIT);
    sceneTargets[1].unbind();
    choosePlainPathForTests(c.plain);
    renderFrame(registries);
    choosePlainPathForTests(false);
    EXPECT_EQ(scene.renders, c.renders) << "repeatable " << c.repeatable << ", plain " << c.plain;
    sceneTargets[1].bind();
    EXPECT_EQ(readPixel(5, 5).x, 1.0f) << "the second target shows the scene";
    sceneTargets[1].unbind();
  }
}

TEST_F(FrameCompositionTest, AFrameLeavesTheStacksEmptyAndKeepsTheSecondTargetWithoutSecondary) {
  TwoScenes frame;
  FlatScene& red = frame.red;
  FlatScene& blue = frame.blue;
  Registries& registries = frame.registries;

  setMainTracks(0, 1, 2, 0.5f);
  renderFrame(registries);
  EXPECT_TRUE(renderTargetStack().empty());
  for (auto& [unit, stack] : textureUnitStacks()) EXPECT_TRUE(stack.empty()) << "unit " << unit;
  EXPECT_EQ(red.renders, 1);
  EXPECT_EQ(blue.renders, 1);
  const Vec4 mixed = shownColour();
  EXPECT_NEAR(mixed.x, 0.5f, 1e-3);
  EXPECT_NEAR(mixed.z, 0.5f, 1e-3);

  // With no secondary scene the second target keeps what was last drawn into it.
  blue.colour = {0, 1, 0, 1};
  setMainTracks(0, -1, 0, 0);
  renderFrame(registries);
  EXPECT_EQ(blue.renders, 1);
  const Vec4 kept = targetPixel(sceneTargets[1], 5, 5);
  EXPECT_EQ(kept.z, 1.0f);
  EXPECT_EQ(kept.y, 0.0f);
  EXPECT_TRUE(renderTargetStack().empty());
}

TEST_F(FrameCompositionTest, AFixedSceneIsShownAloneWhateverTheTracksSay) {
  TwoScenes frame;
  FlatScene& red = frame.red;
  FlatScene& blue = frame.blue;
  Registries& registries = frame.registries;
  registries.fixedScene = 1;

  setMainTracks(0, 0, 2, 0.5f);
  renderFrame(registries);
  EXPECT_EQ(demo.frame.primaryIndex, 1);
  EXPECT_EQ(demo.frame.secondaryIndex, -1) << "the loop's ticks update the fixed scene alone";
  EXPECT_EQ(demo.frame.transitionIndex, 0);
  EXPECT_EQ(demo.frame.transitionMix, 0.0f);
  EXPECT_EQ(red.renders, 0);
  EXPECT_EQ(blue.renders, 1);
  const Vec4 shown = shownColour();
  EXPECT_NEAR(shown.z, 1.0f, 1e-3);
  EXPECT_NEAR(shown.x, 0.0f, 1e-3);
}

// After the window is resized, a frame lands in the window exactly as one composed from the
// start at the new size: the frame's targets and the transition's follow the window.
TEST_F(FrameCompositionTest, AResizedWindowShowsTheWholePicture) {
  EdgeScene edge;
  DummyTransition plain;
  Registries registries;
  registries.mainTracks = registerMainTracks();
  registries.scenes = {&edge};
  registries.transitions = {&plain, &plain};
  setMainTracks(0, -1, 1, 0);
  drawFrame(registries);

  constexpr int width = windowWidth / 2;
  constexpr int height = windowHeight / 2;
  auto windowPixels = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readPixels(0, 0, width, height);
  };
  onResize(width, height);
  fitFrameToWindow(registries);
  EXPECT_EQ(frameTarget.width, width);
  EXPECT_EQ(sceneTargets[1].height, height);
  EXPECT_EQ(plain.target->width, width);
  EXPECT_EQ(edge.fits, 1) << "the scenes refit what they made from the window's shape";
  drawFrame(registries);
  const std::vector<float> resized = windowPixels();
  fitFrameToWindow(registries);
  EXPECT_EQ(frameTarget.width, width) << "nothing to do at the same size";
  EXPECT_EQ(edge.fits, 1);

  destroyFrameTargets();
  createFrameTargets();
  DummyTransition fresh;
  registries.transitions = {&fresh, &fresh};
  drawFrame(registries);
  const std::vector<float> started = windowPixels();
  onResize(windowWidth, windowHeight);

  EXPECT_EQ(resized, started);
  const int row = 4 * width * (height / 2);
  EXPECT_EQ(resized[row + 4 * (width / 3 - 1)], 1.0f) << "red left of the edge";
  EXPECT_EQ(resized[row + 4 * (width / 3 + 1)], 0.0f) << "black right of it";
}
