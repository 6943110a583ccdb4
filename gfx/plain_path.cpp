#include "gfx/plain_path.h"

#include <cstdlib>
#include <cstring>

#include "gfx/gl.h"

bool plainPath() {
  static const bool plain = [] {
    const char* value = std::getenv("VORLUND_PLAIN");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return plain;
}

void finishOnPlainPath() {
  if (plainPath()) glFinish();
}
