/*
 * Checks the fade, slide and dummy scene transitions, and the lookup that picks one, by reading
 * back pixels. Each test fills sceneTargets[0] as the primary scene and sceneTargets[1] as the
 * secondary, sets demo.frame.transitionMix, then calls update before render, passing the secondary
 * target, and reads the transition's own target. SetUp creates the frame targets and TearDown
 * destroys them and turns blending back on, which the fade test switches off.
 */
#include "fx/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "support/draw_target.h"
#include "support/gl_test.h"

namespace {

// Clears the target to one colour, then sets the clear colour back to opaque black so later clears
// elsewhere are unaffected.
void fillTarget(RenderTarget& target, Vec4 colour) {
  target.bind();
  glClearColor(colour.x, colour.y, colour.z, colour.w);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);
  target.unbind();
}

// Each texel holds its own texture coordinate in red and green.
void fillWithCoordinates(RenderTarget& target, int w, int h) {
  // Writes float texels straight into the texture; each holds its centre's coordinate, so texel x
  // of w has red (x + 0.5) / w.
  std::vector<float> texels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float* t = &texels[(static_cast<size_t>(y) * w + x) * 4];
      t[0] = (x + 0.5f) / w;
      t[1] = (y + 0.5f) / h;
      t[2] = 0;
      t[3] = 1;
    }
  }
  glBindTexture(GL_TEXTURE_2D, target.texture->id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_FLOAT, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

Vec4 outputPixel(TransitionBase& transition, int x, int y) { return targetPixel(*transition.target, x, y); }

// The fractional part, wrapping into 0 to 1: wrap(-0.25) is 0.75.
float wrap(float v) { return v - std::floor(v); }

class TransitionsTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    createFrameTargets();
  }
  void TearDown() override {
    destroyFrameTargets();
    glEnable(GL_BLEND);
    GlTest::TearDown();
  }
};

}  // namespace

// A linear mix of every channel: at 0.5, red 1 and 0 give 0.5, and alpha 1 and 0.5 give 0.75.
TEST_F(TransitionsTest, FadeMixesAllFourChannels) {
  glDisable(GL_BLEND);  // look at what the shader writes, alpha included
  FadeTransition fade;
  fillTarget(sceneTargets[0], {1, 0, 0, 1});
  fillTarget(sceneTargets[1], {0, 0, 1, 0.5f});
  const struct {
    float mix;
    Vec4 expected;
  } cases[] = {{0, {1, 0, 0, 1}}, {0.5f, {0.5f, 0, 0.5f, 0.75f}}, {1, {0, 0, 1, 0.5f}}};
  for (const auto& c : cases) {
    demo.frame.transitionMix = c.mix;
    fade.update();
    EXPECT_EQ(fade.mixValue, c.mix);
    fade.render(&sceneTargets[1]);
    const Vec4 p = outputPixel(fade, 10, 10);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.mix;
    EXPECT_NEAR(p.z, c.expected.z, 1e-3) << c.mix;
    EXPECT_NEAR(p.w, c.expected.w, 1e-3) << c.mix;
  }
}

// Pixels whose u is at most mix show the green primary; the rest show the secondary read at (0.5 +
// mix - u, 0.5 - v) wrapped, so at mix 0.25 a pixel at u 0.5 reads red 0.25.
TEST_F(TransitionsTest, SlideUncoversThePrimaryAndWrapsTheTurnedSecondary) {
  SlideTransition slide;
  EXPECT_EQ(slide.dir.x, -1.0f);
  fillTarget(sceneTargets[0], {0, 1, 0, 1});
  fillWithCoordinates(sceneTargets[1], windowWidth, windowHeight);
  for (float mix : {0.0f, 0.25f, 1.0f}) {
    demo.frame.transitionMix = mix;
    slide.update();
    slide.render(&sceneTargets[1]);
    for (int x : {1, 14, 17, 40, 62}) {
      const int y = 30;
      const float u = (x + 0.5f) / windowWidth;
      const float v = (y + 0.5f) / windowHeight;
      const Vec4 p = outputPixel(slide, x, y);
      if (u <= mix) {
        EXPECT_EQ(p.y, 1.0f) << "primary at x=" << x << " mix=" << mix;
        EXPECT_EQ(p.x, 0.0f);
      } else {
        EXPECT_NEAR(p.x, wrap(0.5f + mix - u), 1.0f / windowWidth) << "x=" << x << " mix=" << mix;
        EXPECT_NEAR(p.y, wrap(0.5f - v), 1.0f / windowHeight) << "x=" << x << " mix=" << mix;
      }
    }
  }
}

// The dummy ignores the mix, keeping mixValue at 0, shows the primary's colour, and leaves the
// render target stack and texture units 0 and 1 with nothing pushed.
TEST_F(TransitionsTest, DummyShowsThePrimaryAlone) {
  DummyTransition dummy;
  fillTarget(sceneTargets[0], {0.25f, 0.5f, 0.75f, 1});
  fillTarget(sceneTargets[1], {1, 1, 1, 1});
  demo.frame.transitionMix = 0.7f;
  dummy.update();
  EXPECT_EQ(dummy.mixValue, 0.0f);
  dummy.render(&sceneTargets[1]);
  const Vec4 p = outputPixel(dummy, 20, 20);
  EXPECT_NEAR(p.x, 0.25f, 1e-3);
  EXPECT_NEAR(p.y, 0.5f, 1e-3);
  EXPECT_NEAR(p.z, 0.75f, 1e-3);
  EXPECT_TRUE(renderTargetStack().empty());
  EXPECT_TRUE(textureUnitStacks()[0].empty());
  EXPECT_TRUE(textureUnitStacks()[1].empty());
}

// An index below zero or past the last entry falls back to entry 0; an index in range picks its
// own entry.
TEST_F(TransitionsTest, AnIndexOutsideTheRegistryShowsThePrimaryAlone) {
  DummyTransition dummy;
  SlideTransition slide;
  FadeTransition fade;
  Registries registries;
  registries.transitions = {&dummy, &slide, &fade};
  for (int index : {-1, 3, 1000}) {
    demo.frame.transitionIndex = index;
    EXPECT_EQ(selectedTransition(registries), &dummy) << index;
  }
  demo.frame.transitionIndex = 2;
  EXPECT_EQ(selectedTransition(registries), &fade);
}
