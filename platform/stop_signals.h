// The signals that ask a process to end, as a request to stop: Ctrl-C (SIGINT), termination
// (SIGTERM), the terminal closing (SIGHUP), Ctrl-\ (SIGQUIT), a write to a pipe nobody reads
// (SIGPIPE), alarms (SIGALRM), the user signals (SIGUSR1, SIGUSR2) and the end of the
// processor time allowed (SIGXCPU, which comes before the kill). The live demo writes to no
// pipe of its own, so a SIGPIPE means its output's reader has gone, or someone sent it: the
// run ends as on SIGTERM. (The capture, which feeds ffmpeg through a pipe, ignores it while
// it does, and sees a gone encoder in its writes.) While a StopSignals object lives, each is
// recorded instead of ending the process, so that the run ends at its next check and tears
// down as after Escape, the editor keeping its unsaved changes; the previous handlers come
// back with the object. A SIGHUP ignored from the start (nohup) stays ignored.
//
// Left as they are: the faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), whose program
// cannot go on; the profilers' timers (SIGPROF, SIGVTALRM); and SIGKILL, which nothing can
// catch (the editor's autosave every ten seconds is the net for that one).
//
// Objects may nest (the editor's around the live run's): the outermost one installs the
// handlers, and all of them see the same signal.
#pragma once

#include <array>
#include <csignal>

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that arrived, 0 while none has.
  int received() const;
  // What a run stopped by it exits with: 128 + the signal (129 for SIGHUP, 130 for SIGINT,
  // 141 for SIGPIPE, 143 for SIGTERM …).
  int exitCode() const { return 128 + received(); }

  static constexpr std::array<int, 9> caught{SIGHUP, SIGINT,  SIGQUIT, SIGPIPE, SIGALRM,
                                             SIGTERM, SIGUSR1, SIGUSR2, SIGXCPU};

 private:
  bool outermost_ = false;
  std::array<struct sigaction, caught.size()> previous_{};
};
