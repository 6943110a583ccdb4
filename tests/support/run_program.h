// Runs the demo program (or a helper tool) as a child process, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  int exitCode = -1;  // 128 + signal when killed
  std::string out;
  std::string err;
};

// The whole content of a file (empty when it cannot be read).
std::string fileBytes(const std::string& path);

// Runs build/vorlund with the arguments (and extra environment "NAME=value" entries; "NAME="
// with nothing after it removes NAME) and waits for it to end.
ProgramResult runVorlund(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

// A child that runs while the test interacts with it. It is killed when it outlives the
// object, so no test can leave it behind.
class RunningProgram {
 public:
  RunningProgram(const std::string& executable, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool running();
  // Waits up to the timeout (no limit when negative); kills the child when it is still
  // running then. False when it had to be killed.
  bool waitForExit(double timeoutSeconds = -1);
  // Sends the signal to the child itself (not to its group). POSIX only: on Windows the
  // tests that send signals are skipped.
  void sendSignal(int number);
  // Exit code and output; valid once the child has ended.
  const ProgramResult& result() const { return result_; }
  // What the child has written to stderr so far, while it runs.
  std::string errorsSoFar() const { return fileBytes(errPath_); }
  // The child's process id while it runs, 0 once it has ended: to tell its windows from
  // those of other tests' children on the same desktop.
  long long processId() const;

 private:
  void collect(int status);

  long long pid_ = -1;  // POSIX: the child's id; Windows: its process handle
  std::string outPath_;
  std::string errPath_;
  ProgramResult result_;
};

// Runs a tool found on PATH to its end, killed after the timeout; returns its exit code.
int runTool(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            double timeoutSeconds, std::string* out = nullptr);
