// The requests to end the process, as a request to stop. While a StopSignals object lives,
// each is recorded instead of ending the process, so that the run ends at its next check
// and tears down as after Escape, the editor keeping its unsaved changes; the previous
// handling comes back with the object.
//
// POSIX: Ctrl-C (SIGINT), termination (SIGTERM), the terminal closing (SIGHUP),
// Ctrl-\ (SIGQUIT), a write to a pipe nobody reads (SIGPIPE), alarms (SIGALRM), the user signals
// (SIGUSR1, SIGUSR2) and the end of the processor time allowed (SIGXCPU, which comes
// before the kill). The live demo writes to no pipe of its own, so a SIGPIPE means its
// output's reader has gone, or someone sent it: the run ends as on SIGTERM. (The capture,
// which feeds ffmpeg through a pipe, ignores it while it does, and sees a gone encoder in
// its writes.) A SIGHUP ignored from the start (nohup) stays ignored. Left as they are: the
// faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), whose program cannot go on; the
// profilers' timers (SIGPROF, SIGVTALRM); and SIGKILL, which nothing can catch (the
// editor's autosave every ten seconds is the net for that one).
//
// Windows: the console's control events, under the numbers of the POSIX signals they
// stand for, so the exit codes are the same: Ctrl-C as SIGINT (130), Ctrl-Break as SIGQUIT
// (131), the console window closing as SIGHUP (129), the user logging off and the system
// shutting down as SIGTERM (143). Windows ends the process a few seconds after a close,
// log-off or shutdown event whatever its handler does; the handler holds it for that long,
// so the teardown can run in the meantime.
//
// Objects may nest (the editor's around the live run's): the outermost one installs the
// handlers, and all of them see the same request.
#pragma once

#include <memory>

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

 private:
  struct Previous;  // the handling to put back, the platform's own
  std::unique_ptr<Previous> previous_;  // set in the outermost object only
};
