// The break request: the one piece of state that reaches the program from outside its thread.
// The break key's handler only sets it; the Console reads and clears it where it may end the run.
#pragma once

#include <atomic>

namespace console {

// The program's only global: a signal handler sets it, so it must be a lock-free atomic.
extern std::atomic<bool> breakRequested;
static_assert(std::atomic<bool>::is_always_lock_free);

// A host's wait for a key returns once for each break request, so that the Console sees it, and
// then blocks again while the request stays pending: a wait that cannot honour it (a key poll
// with no key) must not spin. Each host keeps one of these for its waits.
class BreakReport {
 public:
  // Whether a break request is pending that no wait has returned for yet, marking it reported:
  // the wait that asks returns for it.
  bool takeUnreported() {
    if (!breakRequested.load()) {
      reported_ = false;
      return false;
    }
    if (reported_) return false;
    reported_ = true;
    return true;
  }
  // The wait returns for a break request that it saw arrive itself.
  void markReported() { reported_ = true; }

 private:
  bool reported_ = false;
};

}  // namespace console
