/*
 * Implements setEnvironment with POSIX setenv, overwriting any existing value.
 */
#include <stdlib.h>

#include "support/environment.h"

void setEnvironment(const char* name, const char* value) { setenv(name, value, 1); }
