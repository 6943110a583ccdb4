/*
 * On Windows QuietStderr's constructor and destructor do nothing to stderr.
 */
#include "audio/quiet_stderr.h"

QuietStderr::QuietStderr() = default;
QuietStderr::~QuietStderr() = default;
