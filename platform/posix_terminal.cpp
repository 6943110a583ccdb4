/*
 * Asks `isatty` whether stderr's file descriptor is a terminal.
 */
#include "platform/terminal.h"

#include <unistd.h>

bool stderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }
