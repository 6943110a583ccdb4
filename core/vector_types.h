// Plain vectors laid out exactly like their GLSL counterparts, so a pointer to one can be
// registered as a uniform or copied into a std430 buffer.
#pragma once

#include <cstdint>

struct Vec2 {
  float x = 0, y = 0;
};
struct Vec3 {
  float x = 0, y = 0, z = 0;
};
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct IVec2 {
  std::int32_t x = 0, y = 0;
};

static_assert(sizeof(Vec2) == 8 && sizeof(Vec3) == 12 && sizeof(Vec4) == 16 && sizeof(IVec2) == 8);
