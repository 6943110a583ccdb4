/*
 * One shared state: crtRand() steps it, then returns its bits 16 to 30, so 0 to 32767.
 */
#include "core/crt_random.h"

namespace {
std::uint32_t state = 1;
}

int crtRand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void crtSeed(std::uint32_t seed) { state = seed; }

std::uint32_t crtState() { return state; }
