// Work that must be done even when the process ends at once, without its teardown: after a
// fatal error, or when the window or the display is lost under the program. The editor
// keeps its unsaved changes this way. A LastChance holds its work while it lives, and
// endProcessAtOnce() runs every one that lives, newest first and each once, before the
// process ends; an end that comes from inside one of them goes on with the others.
//
// Main thread only, and never from a signal handler. The work runs wherever the end comes
// from (inside an X error handler, say), so it must not need the window, GL or the display.
#pragma once

#include <functional>

// Runs the last chances, flushes stdout and stderr and ends the process with the code;
// nothing else is torn down (the window, the audio and the content are left to the system).
[[noreturn]] void endProcessAtOnce(int exitCode);

class LastChance {
 public:
  explicit LastChance(std::function<void()> work);
  ~LastChance();
  LastChance(const LastChance&) = delete;
  LastChance& operator=(const LastChance&) = delete;

 private:
  friend void endProcessAtOnce(int exitCode);
  std::function<void()> work_;
};
