#include "core/last_chance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The living ones that have not run, oldest first.
std::vector<LastChance*>& waitingChances() {
  static std::vector<LastChance*> chances;
  return chances;
}

}  // namespace

LastChance::LastChance(std::function<void()> work) : work_(std::move(work)) { waitingChances().push_back(this); }

LastChance::~LastChance() {
  auto& chances = waitingChances();
  chances.erase(std::remove(chances.begin(), chances.end(), this), chances.end());
}

void endProcessAtOnce(int exitCode) {
  auto& chances = waitingChances();
  while (!chances.empty()) {
    // Off the list before it runs, so that an end from inside it goes on with the next.
    // A copy: the work may end its own LastChance.
    const std::function<void()> work = chances.back()->work_;
    chances.pop_back();
    try {
      if (work) work();
    } catch (...) {
      // The process ends anyway; the others still get their chance.
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exitCode);
}
