// The embedded picture of the start-up dialog: a whole 464 x 600, 24-bit bottom-up BMP
// whose controls' column stays dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/resources.h"

namespace {

std::uint32_t field(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | bytes[at + i];
  return v;
}

TEST(DialogPicture, IsAWholeBitmapOfTheWindowSize) {
  std::vector<std::uint8_t> bmp;
  ASSERT_TRUE(loadResource("101", bmp));
  ASSERT_EQ(bmp.size(), 835254u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(field(bmp, 2, 4), 835254u);  // file size
  EXPECT_EQ(field(bmp, 10, 4), 54u);     // pixel data offset
  EXPECT_EQ(field(bmp, 14, 4), 40u);     // info header size
  EXPECT_EQ(field(bmp, 18, 4), 464u);
  EXPECT_EQ(field(bmp, 22, 4), 600u);    // positive: bottom-up rows
  EXPECT_EQ(field(bmp, 26, 2), 1u);
  EXPECT_EQ(field(bmp, 28, 2), 24u);
  EXPECT_EQ(field(bmp, 30, 4), 0u);      // uncompressed
}

TEST(DialogPicture, ControlsColumnStaysDarkWhileTheArtIsNot) {
  std::vector<std::uint8_t> bmp;
  ASSERT_TRUE(loadResource("101", bmp));
  ASSERT_EQ(bmp.size(), 835254u);
  int brightestRight = 0;
  int brightestLeft = 0;
  for (int row = 0; row < 600; ++row) {
    for (int x = 0; x < 464; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(row) * 464 * 3 + x * 3;
      const int v = std::max({bmp[at], bmp[at + 1], bmp[at + 2]});
      int& brightest = x >= 325 ? brightestRight : brightestLeft;
      brightest = std::max(brightest, v);
    }
  }
  EXPECT_LE(brightestRight, 24);
  EXPECT_GE(brightestLeft, 200);
}

}  // namespace
