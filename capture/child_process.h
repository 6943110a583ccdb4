// Helpers of the capture's child processes (ffmpeg, ffprobe): unlinked temporary files
// for their output, and a short-lived program run to its end.
#pragma once

#include <string>
#include <vector>

// An unlinked temporary file, open for reading and writing: it goes away with its last
// descriptor. -1 when none can be made.
int anonymousFile();

// The whole content of an open file, from its start.
std::string readWholeFile(int fd);

struct ProgramRun {
  int exitStatus = -1;  // 128 + the signal when a signal ended it, -1 when it did not start
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` (no shell, its own process group, standard input from
// /dev/null) and waits for it, killing it after `timeoutSeconds`.
ProgramRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, double timeoutSeconds);
