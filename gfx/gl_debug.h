// GL errors and the driver's high-severity messages, reported as they happen (--gl-debug):
// each is one line "GL: ..." on stderr, and they are counted, so that a run can fail when
// there were any. Messages of lower severity (performance hints, shader compiler notes)
// are left out.
#pragma once

// On the current context, which should be a debug context. A context without debug
// output (below GL 4.3 and without KHR_debug) is reported as such a line itself.
void startGlDebugReport();

// Lines reported so far.
int glDebugReportCount();
