// A monotonic wall clock as a position source, for runs without music.
#pragma once

#include <chrono>

#include "core/position_source.h"

class WallClock : public PositionSource {
 public:
  WallClock() : start_(std::chrono::steady_clock::now()) {}
  double position() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};
