#include "core/last_chance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The living ones, oldest first.
std::vector<LastChance*>& livingChances() {
  static std::vector<LastChance*> chances;
  return chances;
}

bool running = false;

}  // namespace

LastChance::LastChance(std::function<void()> work) : work_(std::move(work)) { livingChances().push_back(this); }

LastChance::~LastChance() {
  auto& chances = livingChances();
  chances.erase(std::remove(chances.begin(), chances.end(), this), chances.end());
}

void runLastChances() {
  if (running) return;
  running = true;
  // Copied: a work may end its own LastChance.
  const std::vector<LastChance*> chances = livingChances();
  for (auto it = chances.rbegin(); it != chances.rend(); ++it) {
    const auto& living = livingChances();
    if (std::find(living.begin(), living.end(), *it) == living.end()) continue;
    try {
      (*it)->work_();
    } catch (...) {
      // The process ends anyway; the others still get their chance.
    }
  }
  running = false;
}

void endProcessAtOnce(int exitCode) {
  runLastChances();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exitCode);
}
