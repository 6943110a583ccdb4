// What the program's standard streams are connected to.
#pragma once

// True when stderr is a terminal (a console on Windows), where a progress line may
// rewrite itself.
bool stderrIsTerminal();
