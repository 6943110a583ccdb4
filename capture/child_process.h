// A short-lived child program (ffprobe) run to its end, with its output collected.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int exitStatus = -1;  // 128 + the signal when a signal ended it, -1 when it did not start
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` (no shell, its own process group, standard input from
// nothing) and waits for it, killing it after `timeoutSeconds`.
ProgramRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, double timeoutSeconds);
