#include "platform/stop_signals.h"

#include <signal.h>

#include <array>
#include <csignal>

namespace {

constexpr std::array<int, 9> caught{SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGXCPU};

volatile std::sig_atomic_t stopSignal = 0;
int livingObjects = 0;

void onStopSignal(int signal) {
  // The first one tells why the run ended.
  if (stopSignal == 0) stopSignal = signal;
}

}  // namespace

struct StopSignals::Previous {
  std::array<struct sigaction, caught.size()> actions{};
};

StopSignals::StopSignals() {
  if (livingObjects++ > 0) return;
  previous_ = std::make_unique<Previous>();
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  // The other threads (audio, the GL driver's) carry on through it rather than see EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < caught.size(); ++i) {
    sigaction(caught[i], nullptr, &previous_->actions[i]);
    if (caught[i] == SIGHUP && previous_->actions[i].sa_handler == SIG_IGN) continue;
    sigaction(caught[i], &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  --livingObjects;
  if (!previous_) return;
  for (std::size_t i = 0; i < caught.size(); ++i) sigaction(caught[i], &previous_->actions[i], nullptr);
}

int StopSignals::received() const { return stopSignal; }
