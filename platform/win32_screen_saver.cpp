// The display stays on and no screen saver starts while this thread says it needs them;
// the state goes with the thread, so nothing outlives the program.
#include "platform/screen_saver.h"

#include <windows.h>

namespace {

bool held = false;

}  // namespace

void holdOffScreenSaver() {
  if (held) return;
  held = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) != 0;
}

void releaseScreenSaver() {
  if (!held) return;
  SetThreadExecutionState(ES_CONTINUOUS);
  held = false;
}
