// A write to a child that has gone must fail, not end the program. POSIX: SIGPIPE is
// ignored while the object lives, and the previous handling comes back with it. Windows
// has no such signal: the write fails by itself, and the object does nothing.
#pragma once

#include <memory>

class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored();
  ~BrokenPipeIgnored();
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;
};
