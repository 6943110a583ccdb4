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
// The generator's state now: crtSeed() with it draws the same numbers again.
std::uint32_t crtState();

// While it lives the generator draws again from `state`, and afterwards it goes on where it
// was. A scene that lays itself out anew (after a resize) draws the numbers it drew when it
// was built, and every other draw stays as it was.
class CrtRandomReplay {
 public:
  explicit CrtRandomReplay(std::uint32_t state) : resume_(crtState()) { crtSeed(state); }
  ~CrtRandomReplay() { crtSeed(resume_); }
  CrtRandomReplay(const CrtRandomReplay&) = delete;
  CrtRandomReplay& operator=(const CrtRandomReplay&) = delete;

 private:
  std::uint32_t resume_;
};
