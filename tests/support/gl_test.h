// A hidden window with a GL context for tests that draw. Runs on Mesa's software
// renderer under Xvfb; keep targets small.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gfx/gl.h"
#include "core/vector_types.h"

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static constexpr int windowWidth = 64;
  static constexpr int windowHeight = 48;
};

// RGBA floats of the currently bound read framebuffer at (x, y), y from the bottom.
Vec4 readPixel(int x, int y);
std::vector<float> readPixels(int x, int y, int width, int height);
