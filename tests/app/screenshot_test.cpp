// --screenshot renders offline: the same file on every run, and a real picture.
// The shot is taken in the main part, where Scene1 is in front.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <string>

#include "support/run_program.h"
#include "support/scratch_folder.h"

TEST(Screenshot, IsDeterministicAndNotBlack) {
  ScratchFolder folder;
  const std::string a = folder.file("shot_a.png");
  const std::string b = folder.file("shot_b.png");
  for (const std::string& file : {a, b}) {
    const ProgramResult r = runVorlund({"--window", "160x90", "--screenshot", "1.5", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  const std::string bytesA = fileBytes(a);
  ASSERT_FALSE(bytesA.empty());
  EXPECT_EQ(bytesA, fileBytes(b));

  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(a.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 90);
  int lit = 0;
  for (int i = 0; i < w * h * 3; ++i) lit += pixels[i] > 40 ? 1 : 0;
  stbi_image_free(pixels);
  EXPECT_GT(lit, 100) << "the frame is not black";
}

TEST(Screenshot, UnwritableFileIsAnError) {
  const ProgramResult r = runVorlund({"--window", "64x48", "--screenshot", "0", "/nonexistent/dir/x.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("/nonexistent/dir/x.png"), std::string::npos);
}
