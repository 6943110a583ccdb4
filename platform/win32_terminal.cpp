/*
 * Tells whether standard error is a console, through the C runtime's _isatty.
 */
#include "platform/terminal.h"

#include <io.h>

#include <cstdio>

bool stderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
