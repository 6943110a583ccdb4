// A vectored exception handler sees the division fault first, on the faulting thread's
// own stack, and jumps back to the guarded call's frame, which lies above it.
#include <windows.h>

#include <mutex>

#include "audio/fault_guard.h"

namespace {

thread_local void** faultExit = nullptr;  // a __builtin_setjmp buffer of five words

LONG CALLBACK onException(EXCEPTION_POINTERS* exception) {
  const DWORD code = exception->ExceptionRecord->ExceptionCode;
  if (faultExit != nullptr && (code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_INT_OVERFLOW)) {
    __builtin_longjmp(faultExit, 1);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

void installFaultGuard() {
  static std::once_flag once;
  std::call_once(once, [] { AddVectoredExceptionHandler(1, onException); });
}

// Apart, so that the jump lands in a frame that is not the one of the call.
__attribute__((noinline)) bool guarded(void (*call)(const void*), const void* context) {
  void* jump[5];
  void** const outer = faultExit;
  if (__builtin_setjmp(jump) != 0) {
    faultExit = outer;
    return false;
  }
  faultExit = jump;
  call(context);
  faultExit = outer;
  return true;
}

}  // namespace

bool runWithoutFault(void (*call)(const void*), const void* context) {
  installFaultGuard();
  return guarded(call, context);
}
