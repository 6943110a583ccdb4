// Ctrl-C (SIGINT) and termination requests (SIGTERM) as a request to stop. While a
// StopSignals object lives, either signal is recorded instead of ending the process, so
// the run can end at its next check and tear down as after Escape; the previous handlers
// come back with the object.
#pragma once

#include <csignal>

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that arrived, 0 while none has.
  int received() const;
  // What a run stopped by it exits with: 128 + the signal (130 for SIGINT, 143 for SIGTERM).
  int exitCode() const { return 128 + received(); }

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};
