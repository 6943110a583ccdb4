/*
 * Defines the single shared `demo`; the reset assigns a default-built DemoState over it.
 */
#include "core/demo_state.h"

DemoState demo;

void resetDemoState() { demo = DemoState{}; }
