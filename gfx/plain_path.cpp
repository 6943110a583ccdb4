/*
 * Keeps the path choice in one static that is read from the environment on first use and that the
 * test hook may overwrite.
 */
#include "gfx/plain_path.h"

#include <cstdlib>
#include <cstring>

#include "gfx/gl.h"

namespace {

bool& chosenPath() {
  static bool plain = [] {
    const char* value = std::getenv("VORLUND_PLAIN");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return plain;
}

}  // namespace

bool plainPath() { return chosenPath(); }

void choosePlainPathForTests(bool plain) { chosenPath() = plain; }

void finishOnPlainPath() {
  if (plainPath()) glFinish();
}
