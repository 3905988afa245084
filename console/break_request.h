// The break request: the one piece of state that reaches the program from outside its thread.
// The break key's handler only sets it; the Console reads and clears it where it may end the run.
#pragma once

#include <atomic>

namespace console {

// The program's only global: a signal handler sets it, so it must be a lock-free atomic.
extern std::atomic<bool> breakRequested;
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace console
