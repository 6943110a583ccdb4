// No other program can destroy a window of ours on Windows: there is nothing to watch.
#include "platform/window_loss.h"

void watchForWindowLoss(GLFWwindow*) {}
void stopWatchingForWindowLoss() {}
void windowTeardownStarts() {}
bool windowLost() { return false; }
