/*
 * Seeding with 1 must give this fixed sequence, and reseeding restarts it.
 */
#include "core/crt_random.h"

#include <gtest/gtest.h>

TEST(CrtRandom, DrawsTheClassicSequenceFromStateOne) {
  crtSeed(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(crtRand(), value);
  crtSeed(1);
  EXPECT_EQ(crtRand(), 41);
}
