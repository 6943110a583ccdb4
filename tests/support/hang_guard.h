// A watchdog for tests whose fault would be a hang (a read that waits on a FIFO): while
// the guard lives, a thread waits for it; if the guard outlives its time, the thread
// names the test on stderr and ends the test program at once, failed, rather than leave
// it to the test runner's much longer limit.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class HangGuard {
 public:
  explicit HangGuard(double seconds, std::string what = "");
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread watcher_;
};
