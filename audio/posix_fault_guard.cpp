#include <setjmp.h>
#include <signal.h>

#include <mutex>

#include "audio/fault_guard.h"

namespace {

thread_local sigjmp_buf* faultExit = nullptr;
struct sigaction previousFaultAction {};

void onArithmeticFault(int, siginfo_t*, void*) {
  if (faultExit != nullptr) siglongjmp(*faultExit, 1);
  // Not inside the library: the previous handling (by default the end of the process),
  // which gets the signal as soon as this handler returns.
  sigaction(SIGFPE, &previousFaultAction, nullptr);
  raise(SIGFPE);
}

void installFaultGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = onArithmeticFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, &previousFaultAction);
  });
}

}  // namespace

bool runWithoutFault(void (*call)(const void*), const void* context) {
  installFaultGuard();
  sigjmp_buf jump;
  sigjmp_buf* const outer = faultExit;
  if (sigsetjmp(jump, 1) != 0) {
    faultExit = outer;
    return false;
  }
  faultExit = &jump;
  call(context);
  faultExit = outer;
  return true;
}
