/*
 * Stops the program when a test outlives its limit. A listener on the test thread records the name
 * and deadline under a mutex and wakes a detached watcher thread, which sleeps until that deadline
 * or the next change. An empty name means that no test is under way.
 */
#include "support/test_time_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fotelle::test {
namespace {

using Clock = std::chrono::steady_clock;

// The test under way and when it must end, watched by a thread of its own.
// Never destroyed: the watcher may still wait on it while the program exits.
struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  std::string running;
  Clock::time_point deadline;
  int limitSeconds = 0;

  // Runs with the mutex held, so the name cannot change while it is printed. _Exit skips
  // destructors and stream flushing, hence the explicit flushes before it.
  [[noreturn]] void overrun() {
    std::fprintf(stderr,
                 "\n[  TIMEOUT ] %s is still running after its limit of %d s; "
                 "the test program stops here.\n",
                 running.c_str(), limitSeconds);
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(124);
  }

  void watch() {
    std::unique_lock lock(mutex);
    for (;;) {
      if (running.empty()) {
        // Between tests there is no deadline, so this waits for a notification. A timeout below is
        // checked again, because a test may have ended or another begun before the lock was
        // regained.
        changed.wait(lock);
      } else if (changed.wait_until(lock, deadline) == std::cv_status::timeout &&
                 !running.empty() && Clock::now() >= deadline) {
        overrun();
      }
    }
  }
};

class TimeLimitListener : public ::testing::EmptyTestEventListener {
 public:
  explicit TimeLimitListener(Watch& watch) : watch_(watch) {}

  void OnTestStart(const ::testing::TestInfo& test) override {
    {
      const std::lock_guard lock(watch_.mutex);
      watch_.running = std::string(test.test_suite_name()) + "." + test.name();
      watch_.deadline = Clock::now() + std::chrono::seconds(watch_.limitSeconds);
    }
    watch_.changed.notify_one();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    {
      const std::lock_guard lock(watch_.mutex);
      watch_.running.clear();
    }
    watch_.changed.notify_one();
  }

 private:
  Watch& watch_;
};

}  // namespace

void installTestTimeLimit() {
  const char* set = std::getenv("FOTELLE_TEST_TIME_LIMIT");
  const int seconds = set != nullptr ? std::atoi(set) : 60;
  // Negative values and text that atoi reads as 0 also turn the limit off.
  if (seconds <= 0) return;
  auto* watch = new Watch;  // lives as long as the program
  watch->limitSeconds = seconds;
  std::thread([watch] { watch->watch(); }).detach();
  ::testing::UnitTest::GetInstance()->listeners().Append(new TimeLimitListener(*watch));
}

}  // namespace fotelle::test
