#include "platform/stop_signals.h"

#include <signal.h>

namespace {

volatile std::sig_atomic_t stopSignal = 0;
int livingObjects = 0;

void onStopSignal(int signal) {
  // The first one tells why the run ended.
  if (stopSignal == 0) stopSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
  if (livingObjects++ > 0) return;
  outermost_ = true;
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  // The other threads (audio, the GL driver's) carry on through it rather than see EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < caught.size(); ++i) {
    sigaction(caught[i], nullptr, &previous_[i]);
    if (caught[i] == SIGHUP && previous_[i].sa_handler == SIG_IGN) continue;
    sigaction(caught[i], &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  --livingObjects;
  if (!outermost_) return;
  for (std::size_t i = 0; i < caught.size(); ++i) sigaction(caught[i], &previous_[i], nullptr);
}

int StopSignals::received() const { return stopSignal; }
