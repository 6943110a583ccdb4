/*
 * Ignores SIGPIPE while the object lives, so a write to a reader that has gone fails instead of
 * ending the process; the saved handling comes back afterwards.
 */
#include "platform/broken_pipe.h"

#include <signal.h>

struct BrokenPipeIgnored::Previous {
  struct sigaction action {};
};

BrokenPipeIgnored::BrokenPipeIgnored() : previous_(std::make_unique<Previous>()) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_->action);
}

BrokenPipeIgnored::~BrokenPipeIgnored() { sigaction(SIGPIPE, &previous_->action, nullptr); }
