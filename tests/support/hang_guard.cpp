/*
 * The constructor starts a watcher thread that waits on the condition variable for up to the given
 * seconds. The destructor sets finished_ under the mutex and wakes the thread, so a guard
 * destroyed in time lets the watcher return and be joined.
 */
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

HangGuard::HangGuard(double seconds, std::string what) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
  if (!what.empty()) name += " (" + what + ")";
  watcher_ = std::thread([this, seconds, name] {
    std::unique_lock lock(mutex_);
    // The predicate form returns at once if finished_ was set before the wait began, and it
    // ignores spurious wakeups.
    if (done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_; })) return;
    std::fprintf(stderr, "%s hung for %.0f s\n", name.c_str(), seconds);
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers, so a hung main thread cannot hold up the exit.
    std::_Exit(1);
  });
}

HangGuard::~HangGuard() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  done_.notify_one();
  watcher_.join();
}
