/*
 * On Windows the object holds no state and changes nothing.
 */
#include "platform/broken_pipe.h"

struct BrokenPipeIgnored::Previous {};

BrokenPipeIgnored::BrokenPipeIgnored() = default;
BrokenPipeIgnored::~BrokenPipeIgnored() = default;
