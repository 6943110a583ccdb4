#include "platform/gl_window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>

#include "support/gl_test.h"

TEST(KeyMapping, GlfwKeysBecomeVirtualKeys) {
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_ESCAPE), 27);
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_A), 'A');
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_Z), 'Z');
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_0), '0');
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_9), '9');
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_SPACE), 32);
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_ENTER), 13);
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_F1), 0x70);
  EXPECT_EQ(virtualKeyFromGlfw(GLFW_KEY_UNKNOWN), -1);
}

using WindowTest = GlTest;

TEST_F(WindowTest, ResizeStoresOneForZeroAndSetsTheViewport) {
  onResize(0, 30);
  EXPECT_EQ(resolution.x, 1.0f);
  EXPECT_EQ(resolution.y, 30.0f);
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  EXPECT_EQ(v, (std::array<GLint, 4>{0, 0, 1, 30}));
  onResize(windowWidth, windowHeight);
  EXPECT_EQ(resolution.x, static_cast<float>(windowWidth));
}
