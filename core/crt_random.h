// The demo's one pseudo-random generator: the classic C runtime's linear congruential
// generator, never seeded (first state 1), so every platform draws the same numbers and
// every run builds the same scenes. Scenes draw from it in construction order.
#pragma once

#include <cstdint>

constexpr int crtRandMax = 0x7FFF;

// The next number, 0 to 32767.
int crtRand();
// Puts the generator back to a state (1 at start-up); tests use it.
void crtSeed(std::uint32_t seed);
