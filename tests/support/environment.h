// Changing the test process's own environment (the sound driver SDL picks, say).
#pragma once

// Sets NAME to value, replacing what it was.
void setEnvironment(const char* name, const char* value);
