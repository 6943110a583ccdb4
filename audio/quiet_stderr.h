// Sound libraries below SDL print pages of diagnostics while they look for hardware that
// is not there; the one line that matters is ours. While a QuietStderr lives, stderr goes
// nowhere (POSIX: to /dev/null). Windows' audio APIs print nothing, and there it does
// nothing.
#pragma once

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
