// The console's control events, recorded under the POSIX signal numbers (stop_signals.h).
// The handler runs on a thread of its own that Windows starts for the event.
#include "platform/stop_signals.h"

#include <windows.h>

#include <atomic>

namespace {

// The POSIX numbers, for the exit codes.
constexpr int hangup = 1;
constexpr int interrupt = 2;
constexpr int quit = 3;
constexpr int terminate = 15;

std::atomic<int> stopSignal{0};
int livingObjects = 0;

BOOL WINAPI onControlEvent(DWORD event) {
  int signal = 0;
  switch (event) {
    case CTRL_C_EVENT: signal = interrupt; break;
    case CTRL_BREAK_EVENT: signal = quit; break;
    case CTRL_CLOSE_EVENT: signal = hangup; break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: signal = terminate; break;
    default: return FALSE;
  }
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);  // the first one tells why the run ended
  // Returning from these ends the process at once, with Windows' own status: hold it,
  // so that the run tears down and main returns its code. Windows itself ends it a few
  // seconds later at the latest.
  if (signal == hangup || signal == terminate) Sleep(10000);
  return TRUE;
}

}  // namespace

struct StopSignals::Previous {};

StopSignals::StopSignals() {
  if (livingObjects++ > 0) return;
  previous_ = std::make_unique<Previous>();
  stopSignal = 0;
  SetConsoleCtrlHandler(onControlEvent, TRUE);
}

StopSignals::~StopSignals() {
  --livingObjects;
  if (!previous_) return;
  SetConsoleCtrlHandler(onControlEvent, FALSE);
}

int StopSignals::received() const { return stopSignal.load(); }
