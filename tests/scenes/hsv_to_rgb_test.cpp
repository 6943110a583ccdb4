/*
 * Checks hsvToRgb, which takes hue in degrees, saturation and value and returns RGB with alpha.
 * Hues wrap every 360 degrees: 725 behaves as 5, giving green 5/60 ≈ 0.0833. At 200 degrees, 20
 * past cyan, green falls to 1 - 20/60 ≈ 0.667. Saturation at or below zero gives grey with alpha
 * 0.
 */
#include "scenes/hsv_to_rgb.h"

#include <gtest/gtest.h>

TEST(HsvToRgb, FullSaturationAroundTheHexcone) {
  const struct {
    float hue;
    Vec4 rgba;
  } cases[] = {
      {0, {1, 0, 0, 1}},           {30, {1, 0.5f, 0, 1}},      {120, {0, 1, 0, 1}},
      {200, {0, 0.6666667f, 1, 1}}, {725, {1, 0.0833333f, 0, 1}}, {360, {1, 0, 0, 1}},
      {60, {1, 1, 0, 1}},           {180, {0, 1, 1, 1}},         {240, {0, 0, 1, 1}},
      {300, {1, 0, 1, 1}},          {359, {1, 0, 0.0166667f, 1}},
  };
  for (const auto& c : cases) {
    const Vec4 got = hsvToRgb(c.hue, 1, 1);
    EXPECT_NEAR(got.x, c.rgba.x, 1e-6f) << c.hue;
    EXPECT_NEAR(got.y, c.rgba.y, 1e-6f) << c.hue;
    EXPECT_NEAR(got.z, c.rgba.z, 1e-6f) << c.hue;
    EXPECT_EQ(got.w, 1.0f) << c.hue;
  }
}

TEST(HsvToRgb, ValueAndSaturationScaleTheColour) {
  const Vec4 dark = hsvToRgb(120, 1, 0.5f);
  EXPECT_FLOAT_EQ(dark.y, 0.5f);
  EXPECT_FLOAT_EQ(dark.x, 0.0f);
  // Half saturation lifts the two lesser channels to value × (1 - 0.5) = 0.5 while red stays at
  // value.
  const Vec4 pale = hsvToRgb(0, 0.5f, 1);
  EXPECT_FLOAT_EQ(pale.x, 1.0f);
  EXPECT_FLOAT_EQ(pale.y, 0.5f);
  EXPECT_FLOAT_EQ(pale.z, 0.5f);
}

TEST(HsvToRgb, NoSaturationIsGreyWithAlphaZero) {
  // A negative saturation takes the same grey path as zero: every channel equals the value and
  // alpha is 0, not the 1 of coloured results.
  for (float s : {0.0f, -0.5f}) {
    const Vec4 grey = hsvToRgb(77, s, 0.25f);
    EXPECT_EQ(grey.x, 0.25f);
    EXPECT_EQ(grey.y, 0.25f);
    EXPECT_EQ(grey.z, 0.25f);
    EXPECT_EQ(grey.w, 0.0f);
  }
}
