#include <stdlib.h>

#include "support/environment.h"

// The C runtime's copy and the process's own, which SDL may read either of.
void setEnvironment(const char* name, const char* value) { _putenv_s(name, value); }
